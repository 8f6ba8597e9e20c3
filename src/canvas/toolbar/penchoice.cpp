#include "canvas/toolbar/penchoice.h"

const QList<QColor> &PenChoice::swatchColours()
{
    static const QList<QColor> colours = {
        QColor("#FFFFFF"), QColor("#000000"), QColor("#F73859"), QColor("#FFA800"),
        QColor("#00B8A9"), QColor("#AC73FF"), QColor("#64B5F6"), QColor("#44D55C"),
    };
    return colours;
}

int PenChoice::swatchIndexFor(const QColor &colour)
{
    // Compared by value: a colour read back from the settings file may carry another
    // colour spec than the swatch although it is the same colour.
    const QList<QColor> &colours = swatchColours();
    for (int i = 1; i < colours.size(); ++i) {
        if (colour.isValid() && colours.at(i).rgba() == colour.rgba())
            return i;
    }
    return 0;
}

int PenChoice::sizeIndexFor(int penSize, const QList<int> &sizes)
{
    const int index = sizes.indexOf(penSize);
    return index >= 1 && index <= 3 ? index : 0;
}

QString PenChoice::settingText(const QColor &colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'));
}
