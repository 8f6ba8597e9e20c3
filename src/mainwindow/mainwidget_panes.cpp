// The comparison page: panes in a 2 x 2 grid, a gallery picture on the live page,
// and the swap of the toolbar groups.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/globals.h"
#include "app/publicfunction.h"
#include "camera/getcameraframeworker.h"
#include "canvas/graphicsview.h"
#include "gallery/custompushbutton_2.h"
#include "mainwindow/custompushbutton_4.h"
#include "gallery/gallerymodel.h"
#include "gallery/custompushbutton_5.h"
#include "gallery/imagemenu.h"
#include "mainwindow/panelayout.h"
#include "mainwindow/statuspicture.h"
#include "mainwindow/statustexts.h"
#include "widgets/panetags.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QTransform>

namespace {
// The macro only marks the text for the translators; the translation itself happens where
// tr(kChoosePicture) is called.
const char kChoosePicture[] = QT_TRANSLATE_NOOP("MainWidget", "选择图片或者摄像头");
} // namespace

CustomPushButton_4 *MainWidget::firstCameraPane() const
{
    for (CustomPushButton_4 *pane : m_displayPanes) {
        if (PaneTags::usesCamera(pane))
            return pane;
    }
    return nullptr;
}

CustomPushButton_4 *MainWidget::selectedPane() const
{
    // The group returns a plain button, so the typed pane is found by comparing pointers. The
    // result is null when nothing is checked or the checked button is not in m_displayPanes.
    auto *checked = m_paneGroup->checkedButton();
    for (CustomPushButton_4 *pane : m_displayPanes) {
        if (pane == checked)
            return pane;
    }
    return nullptr;
}

QSize MainWidget::paneSize() const
{
    const QGridLayout *grid = ui->gridLayout;
    return PaneLayout::paneSize(ui->sWidget2->size(), ui->horizontalLayout_6->contentsMargins(),
                                grid->horizontalSpacing(), grid->verticalSpacing());
}

void MainWidget::layoutPanes()
{
    // A pane's cell follows from its index, and removing one shifts those behind it: after the
    // second of three is gone, the third has index 1. All panes are therefore taken out before any
    // is placed again.
    for (CustomPushButton_4 *pane : m_displayPanes)
        ui->gridLayout->removeWidget(pane);
    for (int i = 0; i < m_displayPanes.size(); ++i)
        ui->gridLayout->addWidget(m_displayPanes.at(i), PaneLayout::row(i), PaneLayout::column(i));
}

void MainWidget::updateCheckable()
{
    e_Checkable = m_displayPanes.size() < 4;
}

// --- showing a gallery picture -------------------------------------------------------

void MainWidget::onDisplayImage(bool bo, int id)
{
    // Whatever the live page shows next, it is not (yet) a standing camera picture.
    m_freezeBadge->hide();
    if (!onLivePage()) {
        if (!bo) {
            removeDisplayWidget(id);
            return;
        }
        // A pane zooms into its picture: it gets the full one, read from its file.
        QPixmap picture;
        int angle = 0;
        ui->toolbarRight->getFullPixmap(id, &picture, &angle);
        // An empty pane is filled before a new one is made, so choosing a picture for the waiting
        // partner does not enlarge the grid.
        for (CustomPushButton_4 *pane : m_displayPanes) {
            if (!PaneTags::usesCamera(pane) && PaneTags::isEmptyPane(pane)) {
                PaneTags::setPictureId(pane, id);
                PaneTags::setEmptyPane(pane, false);
                PaneTags::setInitialAngle(pane, angle);
                pane->setRotateAngle(angle);
                pane->mSetPixmap(picture);
                pane->setInk(strokesOfPicture(id));
                return;
            }
        }
        // The prompt left by showEmptyComparisonPrompt goes before the first pane covers the area.
        // That first picture then gets an empty partner, which makes two panes.
        ui->sWidget2->clearText();
        addDisplayWidget(id, false, picture, angle);
        if (m_displayPanes.size() == 1)
            addDisplayWidget(-1, false, QPixmap(), 0);
        return;
    }

    auto *live = ui->label_display;
    if (bo) {
        PaneTags::setUsesCamera(live, false);
        PaneTags::setBoundPictureId(live, id);
        m_runs.stopped();
        m_retryTimer->stop();
        // A still picture replaces the camera on the live page, so an open capture is stopped and
        // its tick removed. The run and the retry timer were ended just before.
        if (captureOpen()) {
            stopGetFrameWorker();
            tickCamera(m_deviceNames.indexOf(m_frameWorker->getDeviceName()), false);
        }
        QPixmap picture;
        int angle = 0;
        ui->toolbarRight->getPixmap(id, &picture, &angle);
        const QPixmap turned = getRotationPixmap(picture, live->size(), angle, Qt::black);
        // This must come before clearAll and showInkOf: it takes the layer out of the view and
        // files it under m_shownInkKey, which showInkOf then overwrites.
        keepShownInk();
        live->clearAll();
        live->setDefaultRotation(angle);
        live->loadStaticImage(turned);
        // The mapping gets the same picture size, view size and angle as the pixmap above. Ink is
        // kept in the picture's own coordinates and lands in the right place only if both agree.
        if (GraphicsView *view = live->view())
            view->setStillPictureMapping(rotationPixmapMapping(picture.size(), live->size(), angle), picture.width());
        // Ink is filed under the model's key and not under the id, because ids shift when a
        // picture is deleted.
        showInkOf(ui->toolbarRight->model()->keyAt(id));
        m_livePictureAngle = angle;
        ui->toolbarRight->setCameraDisplayBindId(id);
        return;
    }

    keepShownInk();
    live->clearAll();
    showInkOf(InkLayers::kLivePage); // waits for the camera's first frame
    PaneTags::setUsesCamera(live, true);
    PaneTags::setBoundPictureId(live, -1);
    // Without any device the live page stays cleared, already tagged as a camera view.
    if (m_deviceNames.isEmpty())
        return;
    startPreferredCamera();
}

// Gallery ids are positions: after a deletion every later picture moves down one,
// and so must every id the window keeps, or the next turn or comparison would act
// on the wrong picture.
void MainWidget::onGalleryPictureRemoved(int id)
{
    // With picture 2 removed, a kept 5 becomes 4, while 1 and the -1 of an unbound view stay as
    // they are.
    auto lowered = [id](int kept) { return kept > id ? kept - 1 : kept; };
    PaneTags::setBoundPictureId(ui->label_display, lowered(PaneTags::boundPictureId(ui->label_display)));
    for (CustomPushButton_4 *pane : qAsConst(m_displayPanes)) {
        if (!PaneTags::usesCamera(pane))
            PaneTags::setPictureId(pane, lowered(PaneTags::pictureId(pane)));
    }
}

QTransform MainWidget::rotationPixmapMapping(QSize picture, QSize size, int angle)
{
    // trueMatrix adds the shift that brings the turned picture back to the origin. The steps here
    // must stay in line with getRotationPixmap, which paints what this matrix describes. A 4000 x
    // 3000 picture turned by 90 degrees measures 3000 x 4000; fitted to 810 x 1080 in a 1920 x
    // 1080 view, it is scaled by 0.27 and moved 555 to the right.
    const QTransform turn = QPixmap::trueMatrix(QTransform().rotate(angle), picture.width(), picture.height());
    const QSize turned = turn.mapRect(QRect(QPoint(0, 0), picture)).size();
    // An empty picture has no size to divide by, so only the turn is returned.
    if (turned.isEmpty())
        return turn;
    const QSize fitted = PaneLayout::fittedSize(turned, size);
    const QSize scaled = fitted == turned ? turned : turned.scaled(fitted, Qt::KeepAspectRatio);
    // QTransform applies the left factor first: turn, then scale, then centre. The halves are
    // integer divisions, as in the drawing code, so both round alike.
    return turn
        * QTransform::fromScale(double(scaled.width()) / turned.width(), double(scaled.height()) / turned.height())
        * QTransform::fromTranslate((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2);
}

// The ink of whatever the live page shows goes to its layer, unless its picture
// has left the gallery meanwhile.
void MainWidget::keepShownInk()
{
    GraphicsView *view = ui->label_display->view();
    if (!view)
        return;
    // The layer is taken before the check, so the view gives up its ink in either case; the layer
    // of a deleted picture ends with this function.
    StrokeLayer layer = view->takeLayer();
    const bool stillThere = m_shownInkKey == InkLayers::kLivePage
        || ui->toolbarRight->model()->idOf(m_shownInkKey) >= 0;
    if (stillThere)
        m_inkLayers.put(m_shownInkKey, std::move(layer));
}

void MainWidget::showInkOf(quint64 key)
{
    // The key is noted even when there is no view, since strokesOf and onInkRestored compare
    // against it. Taking the layer out of m_inkLayers leaves the ink in one place at a time.
    m_shownInkKey = key;
    if (GraphicsView *view = ui->label_display->view())
        view->showLayer(m_inkLayers.take(key));
}

StrokePaths MainWidget::strokesOf(quint64 key) const
{
    const GraphicsView *view = ui->label_display->view();
    // The shown layer was taken out of m_inkLayers by showInkOf, so its strokes can only be read
    // from the view.
    if (view && key == m_shownInkKey)
        return view->layerStrokes();
    return m_inkLayers.paths(key);
}

StrokePaths MainWidget::strokesOfPicture(int id) const
{
    const GalleryModel *model = ui->toolbarRight->model();
    return model->contains(id) ? strokesOf(model->keyAt(id)) : StrokePaths();
}

// A photo keeps the clean picture and gets a copy of the live page's ink, which
// stays on the live page until the teacher clears it.
void MainWidget::copyLiveInkToNewestPicture()
{
    GraphicsView *view = ui->label_display->view();
    const GalleryModel *model = ui->toolbarRight->model();
    // Only the live page's own ink is copied; while a gallery picture is shown, the strokes belong
    // to that picture.
    if (!view || m_shownInkKey != InkLayers::kLivePage || model->count() == 0)
        return;
    // The layer is borrowed from the view to be copied and handed straight back.
    StrokeLayer live = view->takeLayer();
    StrokeLayer copy = StrokeLayer::copyOfStrokes(live);
    view->showLayer(live);
    // The last position is taken as the new photo, so the photo has to be in the gallery before
    // this is called.
    const quint64 key = model->keyAt(model->count() - 1);
    m_inkLayers.put(key, std::move(copy));
    // keepInkOnDisk reads through strokesOf, which finds this key in m_inkLayers, so the copy must
    // be put there first.
    keepInkOnDisk(key);
}

void MainWidget::keepInkOnDisk(quint64 key)
{
    ui->toolbarRight->model()->keepInk(key, strokesOf(key));
}

// Ink read back after a crash, in its picture's own terms, with a history of its own
// that starts empty.
void MainWidget::onInkRestored(quint64 key, const StrokePaths &ink)
{
    StrokeLayer layer = StrokeLayer::ofPaths(ink);
    GraphicsView *view = ui->label_display->view();
    // A picture that is not on the live page has its ink stored until showInkOf asks for it.
    if (!view || key != m_shownInkKey) {
        m_inkLayers.put(key, std::move(layer));
        return;
    }
    StrokeLayer shown = view->takeLayer();
    // Nothing is drawn before the question is answered; should there be ink, it stays.
    view->showLayer(shown.isEmpty() ? layer : shown);
}

QPixmap MainWidget::getRotationPixmap(const QPixmap &pixmap, QSize size, int angle, QColor background)
{
    QPixmap result(size);
    // A size without width or height gives a null pixmap, on which nothing can be painted.
    if (result.isNull())
        return result;
    result.fill(background);
    // A missing picture still yields a full-sized plain background, so the caller gets the size it
    // asked for.
    if (pixmap.isNull())
        return result;
    QTransform turn;
    turn.rotate(angle);
    const QPixmap turned = pixmap.transformed(turn, Qt::SmoothTransformation);
    const QSize fitted = PaneLayout::fittedSize(turned.size(), size);
    const QPixmap scaled =
        fitted == turned.size() ? turned : turned.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&result);
    painter.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    return result;
}

// --- comparison ----------------------------------------------------------------------

void MainWidget::onEnableContrast(int id)
{
    ui->toolbarRight->showMenu();
    // The gallery id matters only when the live page shows a picture; a camera pane gets -1 and no
    // pixmap.
    if (!liveViewUsesCamera()) {
        QPixmap picture;
        int angle = 0;
        ui->toolbarRight->getFullPixmap(id, &picture, &angle);
        addDisplayWidget(id, false, picture, ui->label_display->getRotateAngle());
    } else {
        // The default angle is taken off because the pane is given the turn without it: a live
        // angle of 270 with a default of 180 gives 90.
        addDisplayWidget(-1, true, QPixmap(), ui->label_display->getRotateAngle() - e_defaultAngle);
    }
    addDisplayWidget(-1, false, QPixmap(), 0);
    m_contrastView->show();
    ui->stackedWidget->setCurrentWidget(ui->sWidget2);
    updateFreezeBadge();
}

void MainWidget::onCancelContrast()
{
    hideMenu(ui->toolbarRight);
    m_contrastView->hide();
    m_contrastView->reinit();
    ui->stackedWidget->setCurrentWidget(ui->sWidget1);
    clearContrastDisplay();
    e_Checkable = true;
}

void MainWidget::clearContrastDisplay()
{
    // The pointer is cleared before the panes are deleted, or a later collapse would use a pane
    // that no longer exists.
    m_enlargedPane = nullptr;
    for (CustomPushButton_4 *pane : m_displayPanes) {
        ui->gridLayout->removeWidget(pane);
        m_paneGroup->removeButton(pane);
        pane->deleteLater();
    }
    m_displayPanes.clear();
}

void MainWidget::addDisplayWidget(int id, bool camera, const QPixmap &pixmap, int angle)
{
    // An enlarged pane has the others hidden and the grid to itself, so the normal grid is
    // restored before the new pane joins it.
    collapseEnlargedPane();
    auto *pane = new CustomPushButton_4(ui->sWidget2);
    pane->setCheckable(true);
    connect(pane, &CustomPushButton_4::toScale, this, [this, pane](bool enlarged) { onPaneScaled(pane, enlarged); });
    connect(pane, &CustomPushButton_4::toClosed, this, [this, pane] { onPaneClosed(pane); });
    PaneTags::setPictureId(pane, id);
    m_displayPanes.append(pane);
    m_paneGroup->addButton(pane);
    pane->setFixedSize(paneSize());

    const double scale = PublicFunction::getScaling();
    if (camera) {
        PaneTags::setUsesCamera(pane, true);
        const QString text = StatusTexts::text(m_frameWorker->isRunning() ? CameraStatus::Opening
                                                                          : CameraStatus::ChooseCamera);
        pane->mSetTipPixmap(StatusPicture::make(size(), text, scale));
        pane->setRotateAngle(angle);
    } else if (pixmap.isNull()) {
        PaneTags::setUsesCamera(pane, false);
        // This tag is what onDisplayImage searches for when a picture is chosen, and what decides
        // whether a lone pane may stay.
        PaneTags::setEmptyPane(pane, true);
        // Painted at the window's size like every prompt; the pane stretches it down.
        pane->mSetTipPixmap(
            StatusPicture::makeTextOnly(size(), pane->size(), tr(kChoosePicture), scale));
    } else {
        PaneTags::setUsesCamera(pane, false);
        PaneTags::setEmptyPane(pane, false);
        PaneTags::setInitialAngle(pane, angle);
        pane->setRotateAngle(angle);
        pane->mSetPixmap(pixmap);
        pane->setInk(strokesOfPicture(id));
    }
    pane->show();
    layoutPanes();
    if (m_displayPanes.size() == 4)
        e_Checkable = false;
}

void MainWidget::removeDisplayWidget(int id)
{
    CustomPushButton_4 *found = nullptr;
    for (CustomPushButton_4 *pane : m_displayPanes) {
        // Camera and empty panes carry the id -1, so the search is meaningful only for an id from
        // the gallery. The first match is removed.
        if (PaneTags::pictureId(pane) == id) {
            found = pane;
            break;
        }
    }
    // Without a match nothing is removed; the lone-pane rules still hold.
    removeDisplayWidget(found);
}

void MainWidget::removeDisplayWidget(CustomPushButton_4 *pane)
{
    collapseEnlargedPane();
    takePane(pane);
    // The comparison does not go on with one pane. Closing an empty partner's picture leaves the
    // empty pane, which is removed by a second call that ends with no panes, and the prompt
    // appears. A picture or camera left over gets a new empty partner instead.
    if (m_displayPanes.size() == 1) {
        CustomPushButton_4 *last = m_displayPanes.first();
        if (!PaneTags::isEmptyPane(last)) {
            addDisplayWidget(-1, false, QPixmap(), 0);
        } else {
            removeDisplayWidget(last);
            showEmptyComparisonPrompt();
        }
    } else {
        layoutPanes();
    }
    updateCheckable();
}

void MainWidget::takePane(CustomPushButton_4 *pane)
{
    // A null pane or one no longer in the list is ignored, so a second request for the same pane
    // has no effect.
    if (!pane || m_displayPanes.removeAll(pane) == 0)
        return;
    ui->gridLayout->removeWidget(pane);
    m_paneGroup->removeButton(pane);
    pane->hide();
    // The call can come from the pane's own toClosed signal, so the pane must survive until
    // control is back in the event loop.
    pane->deleteLater();
}

void MainWidget::showEmptyComparisonPrompt()
{
    QFont font;
    font.setPixelSize(S(30));
    ui->sWidget2->showText(tr(kChoosePicture), font, StatusPicture::textColor());
}

// --- enlarging and closing a pane ----------------------------------------------------

QSize MainWidget::comparisonAreaSize() const
{
    const QMargins m = ui->horizontalLayout_6->contentsMargins();
    return QSize(ui->sWidget2->width() - m.left() - m.right(), ui->sWidget2->height() - m.top() - m.bottom());
}

// Enlarged, a pane fills the whole comparison area while the others wait hidden
// with all their state; collapsed, the grid comes back exactly as it was.
void MainWidget::onPaneScaled(CustomPushButton_4 *pane, bool enlarged)
{
    if (!m_displayPanes.contains(pane))
        return;
    if (enlarged) {
        if (m_enlargedPane != pane)
            collapseEnlargedPane();
        const QSize area = comparisonAreaSize();
        // The old size and display rectangle are read before setFixedSize; the first gives the
        // scale factors, the second is restored on collapse.
        const QSize before = pane->size();
        m_enlargedPane = pane;
        m_enlargedPaneRect = pane->getDisplayRect();
        for (CustomPushButton_4 *other : m_displayPanes) {
            ui->gridLayout->removeWidget(other);
            if (other != pane)
                other->hide();
        }
        pane->setFixedSize(area);
        ui->gridLayout->addWidget(pane, 0, 0);
        // Without a valid display rectangle the whole old pane is used. From 900 x 500 to 1800 x
        // 1000 both factors are 2, so a rectangle at 100, 50 of 700 x 400 becomes 200, 100 of 1400
        // x 800 and the same part stays in sight.
        const QRect r = m_enlargedPaneRect.isValid() ? m_enlargedPaneRect : QRect(QPoint(0, 0), before);
        const double fx = double(area.width()) / before.width();
        const double fy = double(area.height()) / before.height();
        pane->setDisplayRect(QRect(qRound(r.x() * fx), qRound(r.y() * fy), qRound(r.width() * fx),
                                   qRound(r.height() * fy)));
        return;
    }
    // A collapse reported by a pane that is not the enlarged one has nothing to restore.
    if (pane != m_enlargedPane)
        return;
    m_enlargedPane = nullptr;
    ui->gridLayout->removeWidget(pane);
    pane->setFixedSize(paneSize());
    // The saved rectangle belongs to the grid size, so it is set after the pane has shrunk back.
    pane->setDisplayRect(m_enlargedPaneRect);
    for (CustomPushButton_4 *each : m_displayPanes)
        each->show();
    layoutPanes();
}

void MainWidget::collapseEnlargedPane()
{
    // A copy is kept because the click below can come back through onPaneScaled and clear
    // m_enlargedPane. Should it still be set afterwards, the collapse is done directly.
    CustomPushButton_4 *pane = m_enlargedPane;
    if (!pane)
        return;
    if (pane->isScaled())
        pane->scaleButton()->click(); // the pane's own flag and button go back too
    if (m_enlargedPane)
        onPaneScaled(pane, false);
}

// Closing a pane is un-ticking what it shows: its picture in the gallery, or the
// camera, so that the gallery's ticks and the camera follow.
void MainWidget::onPaneClosed(CustomPushButton_4 *pane)
{
    if (!m_displayPanes.contains(pane))
        return;
    ImageMenu *gallery = ui->toolbarRight->imageMenu();
    if (PaneTags::usesCamera(pane)) {
        const int index = m_deviceNames.indexOf(m_frameWorker->getDeviceName());
        CustomPushButton_5 *row = gallery->cameraItem(index);
        if (row && row->isChecked())
            row->setChecked(false);
        // Un-ticking the row may already have removed the pane, so the list is asked again, by
        // pointer, before the tag is read. A pane still there loses its camera tag and is removed
        // here.
        if (m_displayPanes.contains(pane) && PaneTags::usesCamera(pane)) {
            PaneTags::setUsesCamera(pane, false);
            removeDisplayWidget(pane);
        }
        return;
    }
    if (PaneTags::isEmptyPane(pane)) {
        closeEmptyPane(pane);
        return;
    }
    if (CustomPushButton_2 *thumb = gallery->item(PaneTags::pictureId(pane))) {
        if (thumb->isChecked())
            thumb->setChecked(false);
    }
    // The same second look as for the camera: un-ticking the thumbnail may have removed the pane,
    // and without a thumbnail nothing has.
    if (m_displayPanes.contains(pane))
        removeDisplayWidget(pane);
}

// The teacher closed the empty partner: a lone picture or camera stays alone (the
// comparison is left with its own button); an empty pane never stays alone.
void MainWidget::closeEmptyPane(CustomPushButton_4 *pane)
{
    collapseEnlargedPane();
    // takePane is used instead of removeDisplayWidget, which would give the remaining picture a
    // new empty partner at once. With a camera and an empty pane the camera stays alone; with two
    // empty panes both go and the prompt returns.
    takePane(pane);
    const bool loneEmpty = m_displayPanes.size() == 1 && PaneTags::isEmptyPane(m_displayPanes.first());
    if (loneEmpty)
        takePane(m_displayPanes.first());
    if (m_displayPanes.isEmpty())
        showEmptyComparisonPrompt();
    else
        layoutPanes();
    updateCheckable();
}

// --- swapping the toolbar groups -----------------------------------------------------

void MainWidget::onReforeBtnClicked()
{
    hideMenu(nullptr);
    // The side is read once before the swap, because it decides both the placement and the new
    // tag; a second click brings the groups back.
    const bool normal = PaneTags::toolbarSide(ui->toolbarRight) == PaneTags::Side::Right;
    placeToolbars(normal);
    PaneTags::setToolbarSide(ui->toolbarRight, normal ? PaneTags::Side::Left : PaneTags::Side::Right);
}
