#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

// One picture of the resources: its name below ":/images/", its size in design
// pixels, the pixel ratio it is stored at ("@2x" pictures at 2) and its drawing in
// design units. A picture that carries words is drawn again in English, below
// ":/images/en/"; its words go through QCoreApplication::translate("Artwork", ...).
struct Picture
{
    QString name;
    QSizeF design;
    qreal ratio;
    std::function<void(QPainter &)> draw;
    bool carriesWords = false;
};

std::vector<Picture> toolIcons();      // drawing toolbar, picture control toolbar and menu
std::vector<Picture> menuIcons();      // left toolbar, main menu, side switch, close buttons
std::vector<Picture> galleryIcons();   // right toolbar, gallery items, export, recognition
std::vector<Picture> panelPictures();  // backgrounds, logos, camera stand, eraser
std::vector<Picture> animationFrames();// the two busy animations

// The application's logo drawn into a square of `pixels`.
QImage applicationIcon(int pixels);
