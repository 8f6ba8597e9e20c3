#pragma once
// Screen scaling. The interface is designed for a 1920-pixel-wide primary screen;
// every design size is multiplied by the whole number of times 1920 fits into the
// screen's width (1 on narrower screens). Helpers ask the screen on every call.
#include <QGuiApplication>
#include <QScreen>
#include <QSize>

namespace Scaling {
// Pure forms of the helpers below, for a given primary screen width.
inline int factorForWidth(int screenWidth) { return screenWidth >= 1920 ? screenWidth / 1920 : 1; }
inline QSize scaleSizeForWidth(const QSize &size, int screenWidth)
{
    if (screenWidth <= 1919)
        return size;
    const int q = screenWidth / 1920;
    return QSize(q * size.width(), q * size.height());
}
inline double fractionalFactorForWidth(int screenWidth) { return screenWidth / 1920.0; }
inline int primaryScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1920;
}
} // namespace Scaling

class PublicFunction
{
public:
    static double getScaling() { return Scaling::factorForWidth(Scaling::primaryScreenWidth()); }
    static QSize getScaleSize(const QSize &size)
    {
        return Scaling::scaleSizeForWidth(size, Scaling::primaryScreenWidth());
    }
};

class DB_ApplicationScale
{
public:
    static double getScaling() { return Scaling::fractionalFactorForWidth(Scaling::primaryScreenWidth()); }
};

// Design value times the scale factor, truncated ("12S").
inline int S(double designValue) { return int(designValue * PublicFunction::getScaling()); }
