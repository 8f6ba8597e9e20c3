#pragma once
// The pictures shown in place of a camera picture: the empty camera stand with one
// grey line of text under it, centred on the window's dark background.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "widgets/palette.h"

class StatusPicture
{
public:
    static QColor background() { return Palette::kStatusBackground; }
    static QColor textColor() { return Palette::kText; }
    static QString standImagePath() { return QStringLiteral("://images/kongtai@2x.png"); }

    // Paints into target: the picture (when it has a size and is not null) and the
    // text (when it has a size and is not empty), together centred vertically.
    static void paint(QPixmap *target, const QColor &background, const QPixmap &picture, const QSize &pictureSize,
                      const QString &text, const QSize &textSize, const QFont &font);
    // The standard status picture of the given size: stand 68 x 82, text box
    // 200 x 30, font pixel size 20, all times the scale factor.
    static QPixmap make(const QSize &size, const QString &text, double scale);
    // The prompt of an empty comparison pane: text only, font pixel size 50S, in a
    // text box of textBox centred in a picture of size (the window's; the pane
    // stretches it to its own size).
    static QPixmap makeTextOnly(const QSize &size, const QSize &textBox, const QString &text, double scale);
};
