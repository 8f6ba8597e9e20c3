#pragma once
// Typed access to the tags that say what a display widget shows and on which side
// the right toolbar stands. The tags are dynamic properties whose names and text
// values are their stored form ("USE_CAMERA" = "true" or "false", "SHOW_WHICH" =
// "right" or "left"); code reads and writes them only through these functions, so a
// misspelt tag does not build.
#include <QObject>
#include <QString>
#include <QVariant>

namespace PaneTags {

inline constexpr char kUseCamera[] = "USE_CAMERA";
inline constexpr char kBoundPictureId[] = "BIND_PIXMAP_ID";
inline constexpr char kPictureId[] = "ID";
inline constexpr char kIsEmpty[] = "IS_NULL";
inline constexpr char kShowWhich[] = "SHOW_WHICH";
// The angle a pane was given with its picture; restoring the view goes back to it.
inline constexpr char kInitialAngle[] = "initialAngle";

namespace detail {
inline bool isTrue(const QObject *object, const char *tag)
{
    return object && object->property(tag).toString() == QLatin1String("true");
}
inline void setFlag(QObject *object, const char *tag, bool on)
{
    object->setProperty(tag, on ? QStringLiteral("true") : QStringLiteral("false"));
}
} // namespace detail

// The live view or a comparison pane shows (or waits for) the camera.
inline bool usesCamera(const QObject *view) { return detail::isTrue(view, kUseCamera); }
inline void setUsesCamera(QObject *view, bool on) { detail::setFlag(view, kUseCamera, on); }

// The gallery picture the live view shows; -1 while it shows the camera.
inline int boundPictureId(const QObject *liveView) { return liveView->property(kBoundPictureId).toInt(); }
inline void setBoundPictureId(QObject *liveView, int id) { liveView->setProperty(kBoundPictureId, id); }

// The gallery picture a comparison pane shows; -1 for the camera pane.
inline int pictureId(const QObject *pane) { return pane->property(kPictureId).toInt(); }
inline void setPictureId(QObject *pane, int id) { pane->setProperty(kPictureId, id); }

// A comparison pane waiting for a picture or the camera.
inline bool isEmptyPane(const QObject *pane) { return detail::isTrue(pane, kIsEmpty); }
inline void setEmptyPane(QObject *pane, bool empty) { detail::setFlag(pane, kIsEmpty, empty); }

inline int initialAngle(const QObject *pane) { return pane->property(kInitialAngle).toInt(); }
inline void setInitialAngle(QObject *pane, int angle) { pane->setProperty(kInitialAngle, angle); }

// Where the right toolbar group stands: "right" (as started) or swapped to the left.
enum class Side { Left, Right };
inline Side toolbarSide(const QObject *toolbar)
{
    return toolbar->property(kShowWhich).toString() == QLatin1String("right") ? Side::Right : Side::Left;
}
inline void setToolbarSide(QObject *toolbar, Side side)
{
    toolbar->setProperty(kShowWhich, side == Side::Right ? QStringLiteral("right") : QStringLiteral("left"));
}

} // namespace PaneTags
