#pragma once
// Shared fixtures of the main window tests: a simulated camera file that a test
// rewrites to plug and unplug cameras, child lookup by form name, and the reading
// of what the live view shows in a real grab.
#include "app/globals.h"
#include "app/publicfunction.h"
#include "gallery/picturestore.h"
#include "canvas/graphicsview.h"
#include "mainwindow/customlabel.h"
#include "mainwindow/mainwidget.h"
#include "mainwindow/statuspicture.h"
#include "mainwindow/statustexts.h"

#include "camera/simulatedcameras.h"

#include <QAbstractButton>
#include <QFile>
#include <QSaveFile>
#include <QImage>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace MainWindowTest {

inline QStringList statusTexts()
{
    return StatusTexts::all();
}

// One simulated camera line: "<device>;<description>;<usb id>;<sizes>[;<behaviour>]".
inline QString camera(int node, const QString &description, const QString &id, const QString &sizes,
                      const QString &behaviour = QString())
{
    QString line = QStringLiteral("/dev/video%1;%2;%3;%4").arg(node).arg(description, id, sizes);
    if (!behaviour.isEmpty())
        line += QLatin1Char(';') + behaviour;
    return line;
}

template <class T>
T *child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

inline CustomLabel *liveView(QWidget *window) { return child<CustomLabel>(window, "label_display"); }
inline bool onComparisonPage(QWidget *window) { return child<QStackedWidget>(window, "stackedWidget")->currentIndex() == 1; }

inline int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            count += p[col] != q[col];
    }
    return count;
}

// Which status text the live view shows in a real grab, or an empty string when it
// shows none of them (a camera picture, for instance).
inline QString shownStatusText(QWidget *window)
{
    CustomLabel *live = liveView(window);
    const QImage shown = live->grab().toImage();
    QString best;
    int bestDiff = INT_MAX;
    for (const QString &text : statusTexts()) {
        const QImage expected = StatusPicture::make(live->size(), text, PublicFunction::getScaling()).toImage();
        const int diff = differingPixels(shown, expected);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = text;
        }
    }
    // The four pictures differ only in their text: a near-exact match is required.
    return bestDiff <= 20 ? best : QString();
}

// Centre of the pure-red block that the simulated page carries in its top-left corner.
inline QPointF redBlockCentre(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 sx = 0, sy = 0, n = 0;
    for (int y = 0; y < rgb.height(); y += 2) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); x += 2) {
            if (qRed(line[x]) > 240 && qGreen(line[x]) < 15 && qBlue(line[x]) < 15) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    return n ? QPointF(double(sx) / n, double(sy) / n) : QPointF(-1, -1);
}

inline QList<QPushButton *> menuLines(QWidget *menu)
{
    QList<QPushButton *> lines;
    for (QPushButton *b : menu->findChildren<QPushButton *>()) {
        if (b->isCheckable())
            lines << b;
    }
    return lines;
}

inline QList<bool> checkedStates(QWidget *menu)
{
    QList<bool> states;
    for (QPushButton *b : menuLines(menu))
        states << b->isChecked();
    return states;
}

inline QStringList lineTexts(QWidget *menu)
{
    QStringList texts;
    for (QPushButton *b : menuLines(menu))
        texts << b->text();
    return texts;
}

inline void resetGlobals()
{
    e_FreezeFrame = false;
    e_rotation = 0;
    e_defaultAngle = 0;
    e_Checkable = true;
    e_EmbeddedToWhiteBoard = false;
    // A window that goes with photos never exported leaves its session for the next
    // start's offer; each test starts without one.
    QDir(PictureStore::defaultSessionsRoot()).removeRecursively();
}

} // namespace MainWindowTest
