// Turning, zooming and photographing the picture of the live page or of the selected
// comparison pane.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/globals.h"
#include "app/logging.h"
#include "camera/getcameraframeworker.h"
#include "mainwindow/custompushbutton_4.h"
#include "mainwindow/rotationrules.h"
#include "scan/pagescanner.h"
#include "widgets/panetags.h"

namespace {
const char kRotationKey[] = "Camera/rotation";
} // namespace

void MainWidget::onLeftRotate()
{
    turnQuarter(false);
}

void MainWidget::onRightRotate()
{
    turnQuarter(true);
}

void MainWidget::turnQuarter(bool clockwise)
{
    const int step = clockwise ? 90 : -90;
    auto *live = ui->label_display;
    if (!onLivePage()) {
        CustomPushButton_4 *pane = selectedPane();
        if (!pane)
            return;
        const int old = pane->getRotateAngle();
        const int angle = clockwise ? RotationRules::pictureRight(old) : RotationRules::pictureLeft(old);
        pane->setRotateAngle(angle);
        ui->toolbarRight->rotateItem(PaneTags::pictureId(pane), angle);
        return;
    }
    if (!liveViewUsesCamera()) {
        const int old = live->getRotateAngle();
        live->setRotateAngle(step);
        const int angle = clockwise ? RotationRules::pictureRight(old) : RotationRules::pictureLeft(old);
        ui->toolbarRight->rotateItem(PaneTags::boundPictureId(live), angle);
        return;
    }
    if (!captureOpen())
        return;
    const int rotation = clockwise ? RotationRules::cameraRight(e_rotation) : RotationRules::cameraLeft(e_rotation);
    setConfig(QString::fromLatin1(kRotationKey), rotation);
    e_rotation = rotation;
    live->setRotateAngle(step);
}

void MainWidget::onRestoreRotate()
{
    auto *live = ui->label_display;
    if (!onLivePage()) {
        CustomPushButton_4 *pane = selectedPane();
        if (!pane)
            return;
        if (PaneTags::usesCamera(pane)) {
            // The pane adds the camera's mounting angle itself when it paints, so the
            // live page's turn is e_rotation here (as when the pane was made).
            pane->setRotateAngle(e_rotation);
            return;
        }
        const int initial = PaneTags::initialAngle(pane);
        pane->setRotateAngle(initial);
        ui->toolbarRight->rotateItem(PaneTags::pictureId(pane), initial);
        return;
    }
    if (!liveViewUsesCamera()) {
        const int id = PaneTags::boundPictureId(live);
        const int initial = ui->toolbarRight->getInitRotationAngleWithId(id);
        ui->toolbarRight->rotateItem(id, initial);
        // The picture was drawn already turned by the angle it had when shown; the
        // view makes up the rest, so that screen and thumbnail agree.
        live->setViewAngle(initial - m_livePictureAngle);
        return;
    }
    if (!captureOpen())
        return;
    setConfig(QString::fromLatin1(kRotationKey), 0);
    e_rotation = 0;
    live->resetRotation();
}

void MainWidget::onZoomIn()
{
    if (onLivePage())
        ui->label_display->zoomIn();
    else if (CustomPushButton_4 *pane = selectedPane())
        pane->zoomIn();
}

void MainWidget::onZoomOut()
{
    if (onLivePage())
        ui->label_display->zoomOut();
    else if (CustomPushButton_4 *pane = selectedPane())
        pane->zoomOut();
}

void MainWidget::onRestoreScale()
{
    if (onLivePage())
        ui->label_display->zoomRestore();
    else if (CustomPushButton_4 *pane = selectedPane())
        pane->zoomRestore();
}

void MainWidget::onTakingPhoto()
{
    hideMenu(nullptr);
    if (!captureOpen()) {
        qCDebug(lcMainWindow) << "摄像头未打开...";
        return;
    }
    // In scan mode the photo is a scan of the page now under the camera, outline and all.
    if (m_scanning && onLivePage() && liveViewUsesCamera() && !liveStandsStill()) {
        QMetaObject::invokeMethod(m_scanner, &PageScanner::scanNow);
        return;
    }
    QByteArray cameraJpeg;
    const QPixmap photo = pictureForPhoto(&cameraJpeg);
    ui->toolbarRight->addItem(photo, e_rotation + e_defaultAngle, cameraJpeg);
    if (onLivePage() && liveViewUsesCamera())
        copyLiveInkToNewestPicture();
    ui->toolbarRight->showMenu();
}

// The photo is the picture the teacher sees: while the camera picture stands still
// that is the frame on screen, not the newer ones the camera has delivered since.
// A camera frame that came as JPEG (and was not mirrored) also gives its bytes, so
// the gallery keeps the camera's own file instead of encoding it again.
QPixmap MainWidget::pictureForPhoto(QByteArray *cameraJpeg) const
{
    if (liveStandsStill()) {
        QPixmap shown;
        if (onLivePage()) {
            if (liveViewUsesCamera())
                shown = ui->label_display->getPixmap();
        } else if (const CustomPushButton_4 *pane = firstCameraPane()) {
            shown = pane->mGetPixmap();
        }
        if (!shown.isNull())
            return shown;
    }
    const LiveFrame frame = m_frameWorker->currentLiveFrame();
    const QImage whole = frame.fullPicture();
    if (whole.isNull())
        return QPixmap();
    *cameraJpeg = frame.jpeg();
    return QPixmap::fromImage(whole);
}
