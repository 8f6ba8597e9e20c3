// zovoz_screenshots <output folder>: drives the real main window with the
// simulated document camera and saves what a person would see.
#include "mainwindow/mainwidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QScreen>
#include <QTest>
#include <QtMath>
#include <cmath>

namespace {

// Waits in slices of 20 ms that keep the event loop running, so the window goes on repainting and
// its timers fire; a plain sleep would freeze it.
void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QTest::qWait(20);
}

bool save(QWidget *window, const QString &path)
{
    // Grabs the window from the screen rather than rendering the widget, so it has to be shown
    // first. The height follows the 960-pixel width, and a failed grab or write comes back as
    // false.
    const QPixmap shot = window->screen()->grabWindow(window->winId());
    return shot.scaledToWidth(960, Qt::SmoothTransformation).save(path);
}

// A hand-drawn looking loop around the middle of the picture.
void drawLoop(QWidget *viewport)
{
    const QPoint centre = viewport->rect().center() + QPoint(-40, -230);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre + QPoint(260, 0));
    for (int step = 1; step <= 60; ++step) {
        // 56 steps make a full turn, so 60 steps overlap the start by four and close the loop.
        // Step 14 is a quarter turn, at offset (0, 70).
        const double a = step * 2 * M_PI / 56;
        const QPoint p = centre + QPoint(int(260 * std::cos(a)), int(70 * std::sin(a)));
        // A move changes no button, hence NoButton, but the left one must be reported as held for
        // this to count as a drag.
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::qWait(5);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centre + QPoint(250, -20));
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt reads this attribute while the application object is built, so it has to be set before
    // that.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(images);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    MainWidget window(nullptr);
    window.show();
    window.activateWindow();
    waitMs(4000);

    QObject *drawing = window.findChild<QObject *>(QStringLiteral("toolBarMidLeft"));
    QWidget *live = window.findChild<QWidget *>(QStringLiteral("label_display"));
    auto *view = live ? live->findChild<QGraphicsView *>() : nullptr;
    if (!drawing || !view)
        return 2;
    // The slot is looked up by name at run time, so renaming it would still compile; keep these
    // strings in step with the slots.
    QMetaObject::invokeMethod(drawing, "penBtnToggled", Q_ARG(bool, true));
    waitMs(300);
    drawLoop(view->viewport());
    waitMs(500);
    if (!save(&window, out + QStringLiteral("/live.png")))
        return 3;

    QMetaObject::invokeMethod(drawing, "moveBtnToggled", Q_ARG(bool, true));
    QMetaObject::invokeMethod(&window, "onTakingPhoto");
    waitMs(800);
    window.hideMenu(nullptr);
    QObject *right = window.findChild<QObject *>(QStringLiteral("toolbarRight"));
    QMetaObject::invokeMethod(right, "enableContrast", Q_ARG(int, 0));
    waitMs(800);
    QMetaObject::invokeMethod(&window, "onDisplayImage", Q_ARG(bool, true), Q_ARG(int, 0));
    waitMs(1500);
    window.hideMenu(nullptr);
    waitMs(300);
    if (!save(&window, out + QStringLiteral("/compare.png")))
        return 3;
    return 0;
}
