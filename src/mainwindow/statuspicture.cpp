/*
 * Draws an optional pixmap and an optional line of text on a plain background. Both makers create
 * a pixmap and leave the layout to paint(), which centres the parts it accepts and expects sizes
 * in pixels, already multiplied by the scale.
 */
#include "mainwindow/statuspicture.h"

#include <QPainter>

void StatusPicture::paint(QPixmap *target, const QColor &background, const QPixmap &picture,
                          const QSize &pictureSize, const QString &text, const QSize &textSize, const QFont &font)
{
    // A pixmap of zero width or height is null and cannot be painted on.
    if (!target || target->isNull())
        return;
    target->fill(background);
    QPainter painter(target);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(textColor());
    painter.setFont(font);

    const int W = target->width();
    const int H = target->height();
    // A default QSize is -1 x -1, so passing QSize() switches a part off, while a zero size still
    // passes.
    const bool pictureCounts = pictureSize.width() >= 0 && pictureSize.height() >= 0 && !picture.isNull();
    const bool textCounts = textSize.width() >= 0 && textSize.height() >= 0 && !text.isEmpty();
    if (pictureCounts) {
        // Picture and text are centred as one block without a gap: with H 600, picture 82 and text
        // 30, y is 244 and the text starts at 326.
        const int y = textCounts ? (H - pictureSize.height() - textSize.height()) / 2
                                 : (H - pictureSize.height()) / 2;
        painter.drawPixmap(QRect((W - pictureSize.width()) / 2, y, pictureSize.width(), pictureSize.height()),
                           picture);
        if (textCounts)
            painter.drawText(QRect((W - textSize.width()) / 2, y + pictureSize.height(), textSize.width(),
                                   textSize.height()),
                             Qt::AlignCenter, text);
    } else if (textCounts) {
        painter.drawText(QRect((W - textSize.width()) / 2, (H - textSize.height()) / 2, textSize.width(),
                               textSize.height()),
                         Qt::AlignCenter, text);
    }
}

QPixmap StatusPicture::make(const QSize &size, const QString &text, double scale)
{
    QPixmap pixmap(size);
    QFont font;
    font.setPixelSize(int(20 * scale));
    // The casts cut fractions off: at scale 1.25 the height 82 becomes 102, not 102.5.
    paint(&pixmap, background(), QPixmap(standImagePath()), QSize(int(68 * scale), int(82 * scale)), text,
          QSize(int(200 * scale), int(30 * scale)), font);
    return pixmap;
}

QPixmap StatusPicture::makeTextOnly(const QSize &size, const QSize &textBox, const QString &text, double scale)
{
    QPixmap pixmap(size);
    QFont font;
    font.setPixelSize(int(50 * scale));
    paint(&pixmap, background(), QPixmap(), QSize(), text, textBox, font);
    return pixmap;
}
