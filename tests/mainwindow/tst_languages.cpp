// The English program: the main window, its toolbars, menus, gallery and about box
// show English only, and the status picture is drawn in English.
#include "mainwindowtesthelpers.h"

#include "app/translations.h"
#include "gallery/custompushbutton_5.h"
#include "mainwindow/customwidget.h"
#include "widgets/customwidget_2.h"

#include <QApplication>
#include <QLabel>
#include <QTextDocument>

using namespace MainWindowTest;

namespace {
bool isChinese(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3000 && u <= 0x303f) || (u >= 0x3400 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef);
}

QString plain(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Every text a person can read off a widget: label and button texts, window titles,
// tool tips and the texts the program's own widgets paint.
QStringList readableTexts(QWidget *widget)
{
    QStringList texts;
    if (auto *label = qobject_cast<QLabel *>(widget))
        texts << plain(label->text());
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        texts << button->text();
    if (auto *panel = qobject_cast<CustomWidget *>(widget))
        texts << panel->text();
    if (auto *busy = qobject_cast<CustomWidget_2 *>(widget))
        texts << busy->tip();
    if (auto *line = qobject_cast<CustomPushButton_5 *>(widget))
        texts << line->description();
    if (widget->isWindow())
        texts << widget->windowTitle();
    texts << widget->toolTip();
    texts.removeAll(QString());
    return texts;
}

QString englishStatusText(QWidget *window, const QStringList &candidates)
{
    CustomLabel *live = liveView(window);
    const QImage shown = live->grab().toImage();
    for (const QString &text : candidates) {
        if (differingPixels(shown, StatusPicture::make(live->size(), text, PublicFunction::getScaling()).toImage()) == 0)
            return text;
    }
    return QString();
}
} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    void cleanupTestCase() { m_cameras.reset(); }

    void englishWindowShowsNoChinese()
    {
        QObject catalogues;
        Translations::installForProgram(LanguageChoice::Language::English, &catalogues);
        MainWidget window(nullptr);
        window.show();
        QTRY_COMPARE(englishStatusText(&window, {QStringLiteral("Looking for cameras..."),
                                                 QStringLiteral("Choose a camera")}),
                     QStringLiteral("Looking for cameras..."));

        // Put up the pop-ups that are built on demand.
        auto *menu = child<QWidget>(&window, "menuMain");
        menu->show();
        QVERIFY(QMetaObject::invokeMethod(menu, "showAbout"));
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "showControlMenu"));

        QStringList chinese;
        QSet<QString> seen;
        const QWidgetList all = QApplication::allWidgets();
        for (QWidget *widget : all) {
            for (const QString &text : readableTexts(widget)) {
                seen << text;
                if (std::any_of(text.begin(), text.end(), isChinese))
                    chinese << QStringLiteral("%1 (%2): %3")
                                   .arg(widget->objectName(), widget->metaObject()->className(), text);
            }
        }
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
        // Spot checks that the English catalogue, not an empty text, is in place.
        for (const char *text : {"Photo", "Compare", "Save", "Record", "Cameras", "Resolution", "About", "Quit",
                                 "Freeze", "Live", "Move", "Pen", "Eraser", "Undo", "Redo", "Version:"})
            QVERIFY2(seen.contains(QString::fromLatin1(text)), text);
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
