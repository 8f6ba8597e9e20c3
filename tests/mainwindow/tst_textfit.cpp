// Nothing the teacher reads is cut: with every pop-up and panel open in turn and
// filled with the longest texts it can hold, each label's and button's text fits
// the room its widget gives it, and no icon or child pokes out of its parent.
// Registered once per screen size (1920x1080, 3840x2160) and per language; the
// language comes from ZOVOZ_LANG as in the program.
#include "windowtour.h"

#include "app/translations.h"
#include "gallery/custompushbutton_5.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QStyleOptionButton>
#include <QTextDocument>

using namespace MainWindowTest;

namespace {
// A V4L2 card name holds at most 31 characters.
const QString kLongCameraName = QStringLiteral("USB 2.0 Document Camera Pro 4K");
// The first size matters most: 3840x2880 becomes the 4096x3072(1300W) entry that the window test
// waits for before it measures.
const QString kSizes = QStringLiteral("3840x2880,3840x2160,3264x2448,1920x1080,1280x720");

// Builds the path from the window down to the widget, with the class name for widgets that have no
// object name. It ends at the nearest window, so a pop-up's path starts with the pop-up and not
// with the main window that owns it.
QString describe(const QWidget *w)
{
    QString path;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        const QString name = p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                       : p->objectName();
        path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
        if (p->isWindow())
            break;
    }
    return path;
}

// Size first, then position: a 124x54 rectangle at (16, 1029) reads 124x54+16+1029.
QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Inside a list or scroll area a child may lie partly out of view by design.
bool scrolled(const QWidget *w)
{
    // Looks for an ancestor that is a scroll area's viewport. The viewport itself doesn't count,
    // so its own place in the scroll area is still checked.
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return true;
    }
    return false;
}

// Room the text of a label needs, against its contents rectangle.
QString labelProblem(const QLabel *label)
{
    const QString text = label->text();
    // A label without text may show a picture, which is checked instead. Scaled contents adapt to
    // the label and can't be cut.
    if (text.isEmpty()) {
        const QPixmap *pixmap = label->pixmap();
        if (pixmap && !pixmap->isNull() && !label->hasScaledContents()) {
            // A pixmap's size is in device pixels and the label's in logical ones: 200x100 at
            // ratio 2 needs only 100x50.
            const QSize need = pixmap->size() / pixmap->devicePixelRatio();
            if (!QRect(QPoint(), label->contentsRect().size()).contains(QRect(QPoint(), need)))
                return QStringLiteral("picture %1x%2 in %3").arg(need.width()).arg(need.height())
                    .arg(rectText(label->contentsRect()));
        }
        return QString();
    }
    // Plain font metrics would count the markup as visible characters, so rich text isn't
    // measured.
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return QString();
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    const QFontMetrics metrics(label->font());
    QRect need;
    // Wrapped text is laid out in the width available, so a text that is too long shows up as too
    // much height, and a single overlong word as too much width.
    if (label->wordWrap()) {
        need = metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
    } else {
        const QStringList lines = text.split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        need = QRect(0, 0, widest, metrics.height() * lines.size());
    }
    if (need.width() > room.width() || need.height() > room.height())
        return QStringLiteral("\"%1\" needs %2x%3, has %4x%5").arg(text).arg(need.width()).arg(need.height())
            .arg(room.width()).arg(room.height());
    return QString();
}

// Gives an empty string when the text fits, otherwise a message with the needed and the available
// size.
QString buttonProblem(QPushButton *button)
{
    const QString text = button->text();
    if (text.isEmpty())
        return QString();
    // A push button's word broken over two lines reads as two words.
    if (text.contains(QLatin1Char('\n')))
        return QStringLiteral("\"%1\" broken over lines").arg(text);
    // The option is filled by hand because QPushButton's own initStyleOption is protected. The
    // flat flag is included since a style may give flat buttons a different contents area.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // An icon shares the contents area with the text, with 4 pixels between them: a 24-pixel icon
    // and 60 pixels of text need 88.
    if (!option.icon.isNull())
        widest += option.iconSize.width() + 4;
    const int tall = metrics.height() * lines.size();
    if (widest > room.width() || tall > room.height())
        return QStringLiteral("\"%1\" needs %2x%3, has %4x%5").arg(text).arg(widest).arg(tall).arg(room.width())
            .arg(room.height());
    return QString();
}

// Collects every problem of one widget, first its text and then its place, so one widget can give
// several entries.
QStringList problemsOf(QWidget *w)
{
    QStringList found;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const QString p = labelProblem(label);
        if (!p.isEmpty())
            found << p;
    }
    // This cast comes before the one to QPushButton, so such a row is measured only with its own
    // font, shown text and text rectangle.
    if (auto *row = qobject_cast<CustomPushButton_5 *>(w)) {
        const QFontMetrics metrics(row->textFont());
        if (metrics.horizontalAdvance(row->shownText()) > row->textRect().width())
            found << QStringLiteral("\"%1\" wider than %2").arg(row->shownText()).arg(row->textRect().width());
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        const QString p = buttonProblem(button);
        if (!p.isEmpty())
            found << p;
    }
    // A window is held against its screen, including its frame, and any other widget against its
    // parent. A widget that isn't a window has a parent, so the pointer needs no check.
    if (w->isWindow()) {
        const QRect screen = w->screen()->geometry();
        if (!screen.contains(w->frameGeometry()))
            found << QStringLiteral("window %1 off the screen").arg(rectText(w->frameGeometry()));
    } else if (!scrolled(w) && !w->parentWidget()->rect().contains(w->geometry())) {
        found << QStringLiteral("%1 outside its parent's %2").arg(rectText(w->geometry()))
                     .arg(rectText(w->parentWidget()->rect()));
    }
    return found;
}
} // namespace

// The setup chooses the language, writes long contact texts and plugs in the cameras before the
// first window exists. The tests then hand fits to a tour as its callback, and fits measures
// whatever is visible at each step.
class TestTextFit : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;
    QTemporaryDir m_dir;

    static void fits(const QString &step)
    {
        // What the teacher sees once pending layouts have settled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Problems are gathered over all visible windows before anything fails, so one run reports
        // every cut text of the step.
        QStringList problems;
        QStringList texts;
        QSet<QWidget *> seen;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            // Tooltips are left out, as are hidden windows with all their children.
            if (!top->isVisible() || top->windowType() == Qt::ToolTip)
                continue;
            QList<QWidget *> widgets{top};
            widgets += top->findChildren<QWidget *>();
            for (QWidget *w : qAsConst(widgets)) {
                // A pop-up is a child of the window and a top-level window of its own.
                if (!w->isVisible() || w->size().isEmpty() || seen.contains(w))
                    continue;
                // A pop-up is reached both as a top-level window and through its owner; without
                // this set its problems would be listed twice.
                seen.insert(w);
                if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty())
                    texts << label->text();
                else if (auto *row = qobject_cast<CustomPushButton_5 *>(w))
                    texts << row->shownText();
                else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
                    texts << button->text();
                for (const QString &p : problemsOf(w))
                    problems << describe(w) + QStringLiteral(": ") + p;
            }
        }
        // Logs the texts that were on show, cut to 300 characters, so a passing step can be
        // checked for having looked at something.
        qInfo().noquote() << step << "-" << texts.size() << "texts:" << texts.join(QStringLiteral(" | ")).left(300);
        // A failure here returns only from fits; the test is still marked as failed.
        QVERIFY2(problems.isEmpty(), qPrintable(step + QStringLiteral(":\n  ") + problems.join(QStringLiteral("\n  "))));
    }

    // Puts long contact details into a temporary file and points the environment variable at it.
    // m_dir removes the file with the test object.
    void writeDeploySettings()
    {
        const QString ini = m_dir.filePath(QStringLiteral("deploy.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[About]\n"
                   "address=北京市海淀区中关村大街一号科技大厦十二层1205室\n"
                   "telephone=+86 (010) 8888-8888 ext. 8001\n"
                   "website=https://www.nuvik-education.example.com.cn\n"
                   "[Contact]\nurl=https://www.nuvik-education.example.com.cn/contact\n");
        // Closing writes out the buffered text before the path is made known.
        file.close();
        qputenv("ZOVOZ_DEPLOY_CONFIG", ini.toLocal8Bit());
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        // The language as the program chooses it at start.
        const LanguageChoice::Language language =
            LanguageChoice::fromEnvironment(QProcessEnvironment::systemEnvironment());
        // Installed before any widget is built, so texts fetched in constructors are already
        // translated.
        Translations::installForProgram(language, this);
        qInfo() << "language:" << LanguageChoice::code(language)
                << "screen:" << QGuiApplication::primaryScreen()->size();
        writeDeploySettings();
        m_cameras = std::make_unique<SimulatedCameras>();
        // The camera with the long name and the five sizes comes first; the second fills another
        // row in the device list.
        m_cameras->set({camera(10, kLongCameraName, QStringLiteral("1bcf2289"), kSizes),
                        camera(11, QStringLiteral("Integrated Webcam"), QStringLiteral("046d0825"),
                               QStringLiteral("1280x720"))});
    }
    void cleanupTestCase()
    {
        m_cameras.reset();
        // Its file disappears with m_dir, so the variable must not be left pointing there.
        qunsetenv("ZOVOZ_DEPLOY_CONFIG");
    }

    void everyPopupOfTheMainWindow()
    {
        resetGlobals();
        MainWidget window(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both cameras listed, the long-named one open with its largest size offered.
        QTRY_COMPARE_WITH_TIMEOUT(lineTexts(child<QWidget>(&window, "menuDeviceList")).size(), 2, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(lineTexts(child<QWidget>(&window, "menuResolutionList"))
                                     .contains(QStringLiteral("4096x3072(1300W)")),
                                 60000);
        // Two-digit numbers on the thumbnails.
        auto *right = child<MainToolBar_right>(&window, "toolbarRight");
        QPixmap page(800, 600);
        // A new pixmap has undefined contents until it is filled.
        page.fill(Qt::darkCyan);
        // Twelve pictures take the numbering past 9, so thumbnails with wider two-digit numbers
        // are measured as well.
        for (int i = 0; i < 12; ++i)
            right->addItem(page, 0);
        tourMainWindow(&window, fits);
    }

    // Runs with the language and contact texts set up in initTestCase, using the same check as the
    // main window.
    void startWindows() { tourStartWindows(fits); }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
