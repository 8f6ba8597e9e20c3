// The English program: the main window, its toolbars, menus, pop-ups, gallery, about
// box and start windows show English only, and the status picture is drawn in English.
#include "windowtour.h"

#include "app/translations.h"
#include "gallery/custompushbutton_5.h"
#include "mainwindow/customwidget.h"
#include "widgets/customwidget_2.h"

#include <QApplication>
#include <QLabel>
#include <QTextDocument>

using namespace MainWindowTest;

namespace {
// Tests one UTF-16 unit against CJK punctuation (0x3000-0x303f), ideographs (0x3400-0x9fff) and
// full-width forms (0xff00-0xffef), so a full-width colon, 0xff1a, counts as Chinese too.
// Characters beyond 0xffff arrive as surrogate pairs and match none of the ranges.
bool isChinese(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3000 && u <= 0x303f) || (u >= 0x3400 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef);
}

QString plain(const QString &text)
{
    // Markup is laid out and read back without its tags, because the spot checks look up whole
    // strings such as "Version:" and tags around the words would defeat an exact match.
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
    // An unset tool tip or title yields an empty string; dropping these keeps g_seen to texts that
    // really say something.
    texts.removeAll(QString());
    return texts;
}

// Each hit carries the object name and class of its widget, so a failure message leads straight to
// the place that needs a translation.
QStringList chineseTexts(QWidget *widget)
{
    QStringList found;
    for (const QString &text : readableTexts(widget)) {
        if (std::any_of(text.begin(), text.end(), isChinese))
            found << QStringLiteral("%1 (%2): %3").arg(widget->objectName(), widget->metaObject()->className(), text);
    }
    return found;
}

// Collects texts from each tour step and from the final sweep over all widgets; it is not cleared
// in between, so the spot checks may find a text that was on screen only briefly.
QSet<QString> g_seen;

// What is on the screen at one step of the tour.
void noChineseOnScreen(const QString &step)
{
    QStringList found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QWidgetList shown{window};
        // findChildren leaves out the window itself, which is why the list above starts with it.
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (widget->isVisibleTo(window))
                shown << widget;
        }
        for (QWidget *widget : shown) {
            found << chineseTexts(widget);
            for (const QString &text : readableTexts(widget))
                g_seen << text;
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(step + QStringLiteral(":\n") + found.join(QLatin1Char('\n'))));
}

// Recognises the painted status by drawing each candidate at the view's own size and scaling and
// demanding that not one pixel differs. Returns an empty string when no candidate matches.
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
        // Declared before the window so that it is destroyed after it.
        QObject catalogues;
        Translations::installForProgram(LanguageChoice::Language::English, &catalogues);
        MainWidget window(nullptr);
        window.show();
        // The second candidate cannot make the comparison pass; it lets a failure report that
        // other text instead of an empty string.
        QTRY_COMPARE(englishStatusText(&window, {QStringLiteral("Looking for cameras..."),
                                                 QStringLiteral("Choose a camera")}),
                     QStringLiteral("Looking for cameras..."));

        tourMainWindow(&window, noChineseOnScreen);
        // A failed QVERIFY2 leaves only the step callback, so the failure has to be asked for here
        // before going on.
        if (QTest::currentTestFailed())
            return;

        // Then whatever was built on the way, shown or not.
        QStringList chinese;
        const QWidgetList all = QApplication::allWidgets();
        for (QWidget *widget : all) {
            chinese << chineseTexts(widget);
            for (const QString &text : readableTexts(widget))
                g_seen << text;
        }
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
        // Spot checks that the English catalogue, not an empty text, is in place.
        for (const char *text : {"Photo", "Compare", "Save", "Record", "Cameras", "Resolution", "About", "Quit",
                                 "Freeze", "Live", "Move", "Pen", "Eraser", "Undo", "Redo", "Version:",
                                 "Nuvik Visualizer"})
            QVERIFY2(g_seen.contains(QString::fromLatin1(text)), text);
    }

    void englishStartWindows()
    {
        QObject catalogues;
        Translations::installForProgram(LanguageChoice::Language::English, &catalogues);
        tourStartWindows(noChineseOnScreen);
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
