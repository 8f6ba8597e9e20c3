/*
 * Keeps rows of checkable buttons in step with the picture model and turns clicks on them into
 * signals. Picture changes go to the model first and come back as its signals, which add, remove
 * or redraw thumbnails, so m_items, the picture list's rows and the model share one numbering. A
 * click means single choice, comparison or saving, the last whenever frame_save is not hidden. The
 * public setters check rows silently, raising no itemChecked or cameraChecked. Call resize before
 * adding rows, since it sets the scaled heights they use.
 */
#include "gallery/imagemenu.h"
#include "ui_imagemenu.h"

#include "app/globals.h"
#include "app/logging.h"
#include "app/publicfunction.h"
#include "gallery/custompushbutton_2.h"
#include "gallery/custompushbutton_5.h"
#include "gallery/exportfilewidget.h"
#include "gallery/exportfolder.h"
#include "gallery/gallerymodel.h"
#include "gallery/gallerytexts.h"
#include "widgets/customwidget_3.h"
#include "widgets/fonts.h"
#include "widgets/messagebox_tip.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QScroller>
#include <QStandardPaths>

namespace {
// Starting values until resize replaces them with scaled ones. They are shared by every panel in
// the process, and a row takes its height from them once, when it is built.
int ITEM_HEIGHT = 160;
int CAMERA_ITEM_HEIGHT = 93;
int BORDER = 3;
} // namespace

// A model made here is a child of the panel and goes with it; one passed in stays with its owner.
// Pictures the model already holds are not gone through: a thumbnail appears only when
// pictureAdded arrives.
ImageMenu::ImageMenu(QWidget *parent, GalleryModel *model)
    : QWidget(parent), ui(new Ui::ImageMenu), m_model(model ? model : new GalleryModel(this))
{
    ui->setupUi(this);
    connect(m_model, &GalleryModel::pictureAdded, this, &ImageMenu::onPictureAdded);
    connect(m_model, &GalleryModel::pictureRemoved, this, &ImageMenu::onPictureRemoved);
    connect(m_model, &GalleryModel::angleChanged, this, &ImageMenu::onAngleChanged);
    connect(m_model, &GalleryModel::thumbnailChanged, this, &ImageMenu::onThumbnailChanged);
    // Said once: the photos stay in memory and the lesson goes on, but a crash now
    // would take them.
    connect(m_model, &GalleryModel::notCrashSafe, this,
            [this] { showTip(tr("照片无法保存到磁盘，崩溃后将无法恢复，请及时导出"), kWarningTipMs); });
    initWidget();
    // setChecked does not emit clicked, so onShowImageListClicked does not run here, where m_cover
    // is still null.
    ui->pShowImgList->setChecked(true);
    ui->pSave->setEnabled(false);
    m_cover = new CustomWidget_3(this);
    m_cover->hide();
}

// The export dialog is a child of the panel's parent, so Qt would not delete it together with the
// panel. If it is already gone the QPointer is null and the delete does nothing.
ImageMenu::~ImageMenu()
{
    // The dialog joins its writer thread before it goes.
    delete m_exportDialog.data();
    delete ui;
}

void ImageMenu::initWidget()
{
    layout()->setSpacing(0);
    ui->label_title->setText(tr("选择对比图片"));
    ui->pAddPicture->setText(tr("添加本地图片"));
    ui->pShowImgList->setText(tr("图片"));
    ui->pShowCameraList->setText(tr("摄像头"));
    ui->pSave->setText(GalleryTexts::saveButtonText(0));
    ui->checkInk->setText(tr("包含批注"));
    ui->checkInk->setChecked(true);
    auto *tabs = new QButtonGroup(this);
    tabs->setExclusive(true);
    tabs->addButton(ui->pShowImgList);
    tabs->addButton(ui->pShowCameraList);
    initList(ui->listWidget_image);
    initList(ui->listWidget_camera);
    ui->listWidget_camera->hide();
    ui->frame_save->hide();

    connect(ui->pAddPicture, &QPushButton::clicked, this, &ImageMenu::addLocalPicture);
    connect(ui->pShowImgList, &QPushButton::clicked, this, &ImageMenu::onShowImageListClicked);
    connect(ui->pShowCameraList, &QPushButton::clicked, this, &ImageMenu::onShowCameraListClicked);
    // clicked and not toggled: updateSaveStrip and clearChecked set this box from code, and
    // toggled would send that back to all the thumbnails.
    connect(ui->checkBox, &QCheckBox::clicked, this, &ImageMenu::onCheckBoxClicked);
    connect(ui->pSave, &QPushButton::clicked, this, &ImageMenu::onSaveBtnClicked);
}

// The widget must really be a QListWidget, as the cast is not checked. The list's own selection is
// off because the choice lives in the checked state of the row buttons. With the scroll bars
// hidden, dragging with the left button is what moves the list, and ScrollPerPixel lets it follow
// the drag instead of jumping by whole rows.
void ImageMenu::initList(QWidget *widget)
{
    auto *list = static_cast<QListWidget *>(widget);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    QScroller::grabGesture(list, QScroller::LeftMouseButtonGesture);
}

// Takes no size and hides QWidget::resize; the size comes from S. BORDER has to be set before the
// fixed size and the margins that use it. Where S returns its argument, the panel is 305 + 2 * 3 =
// 311 wide and 804 + 2 * 3 = 810 high.
void ImageMenu::resize()
{
    ITEM_HEIGHT = S(160);
    CAMERA_ITEM_HEIGHT = S(93);
    BORDER = S(3);
    setFixedSize(S(305) + 2 * BORDER, S(804) + 2 * BORDER);
    layout()->setContentsMargins(BORDER, BORDER, BORDER, BORDER);
    ui->verticalLayout_2->setContentsMargins(S(16), S(16), S(16), S(12));
    ui->verticalLayout_2->setSpacing(S(12));
    ui->horizontalLayout_2->setSpacing(S(12));
    ui->pAddPicture->setFixedHeight(S(42));
    ui->frame_save->setFixedHeight(S(42));
    ui->frame->setFixedHeight(S(51));
    for (QWidget *w : {static_cast<QWidget *>(ui->label_title), static_cast<QWidget *>(ui->pShowImgList),
                       static_cast<QWidget *>(ui->pShowCameraList), static_cast<QWidget *>(ui->pSave)})
        w->setFont(pixelFont(w->font(), S(16)));
    ui->pAddPicture->setFont(pixelFont(ui->pAddPicture->font(), S(14)));
    ui->checkInk->setFont(pixelFont(ui->checkInk->font(), S(14)));

    const int radius = S(4);
    ui->pAddPicture->setStyleSheet(
        QString("QPushButton{border: 1px solid " ZOVOZ_CSS_BORDER ";background: transparent;color: " ZOVOZ_CSS_TEXT ";"
                "border-radius: %1px;}QPushButton::hover{background: " ZOVOZ_CSS_LIGHT ";}")
            .arg(radius));
    ui->pShowImgList->setStyleSheet(
        QString("QPushButton{border: none;background: " ZOVOZ_CSS_LIGHT ";color: " ZOVOZ_CSS_TEXT ";"
                "border-bottom-left-radius: %1px;}QPushButton::checked{color: " ZOVOZ_CSS_ACCENT ";"
                "background: transparent;}")
            .arg(radius));
    ui->pShowCameraList->setStyleSheet(
        QString("QPushButton{border: none;background: " ZOVOZ_CSS_LIGHT ";color: " ZOVOZ_CSS_TEXT ";"
                "border-bottom-right-radius: %1px;}QPushButton::checked{color: " ZOVOZ_CSS_ACCENT ";"
                "background: transparent;}")
            .arg(radius));
    ui->pSave->setStyleSheet(QString("QPushButton{border: none;background: " ZOVOZ_CSS_ACCENT ";border-radius: %1px;"
                                     "color:white;}QPushButton::!enabled{background: rgb(170,170,170);}")
                                 .arg(radius));
    // arg fills the lowest-numbered marker first, wherever it stands in the text: S(20) becomes
    // the width and height of the indicator, S(6) the spacing.
    const QString tick =
        QString("QCheckBox{color: rgb(68,68,68);spacing: %2px;}QCheckBox::indicator {width: %1px;height: %1px;}"
                "QCheckBox::indicator:unchecked {image: url('://images/xuanxiang1@2x.png');}"
                "QCheckBox::indicator:checked {image: url('://images/xuanxiang2@2x.png');}")
            .arg(S(20))
            .arg(S(6));
    ui->checkBox->setStyleSheet(tick);
    ui->checkInk->setStyleSheet(tick);
    // The grid cell is higher than the row by S(10), which leaves the gap between thumbnails.
    ui->listWidget_image->setGridSize(QSize(ui->listWidget_image->width(), ITEM_HEIGHT + S(10)));
    ui->listWidget_camera->setGridSize(QSize(ui->listWidget_camera->width(), CAMERA_ITEM_HEIGHT + S(10)));
}

int ImageMenu::getBorder() const { return BORDER; }

ExportFileWidget *ImageMenu::exportDialog() const { return m_exportDialog.data(); }

// Stores the connection so that it can be lifted alone later. Inserting again for the same item
// replaces the old handle, so this must follow a disconnect or the item would call onItemChecked
// twice.
void ImageMenu::connectItem(CustomPushButton_2 *item)
{
    m_toggleConnections.insert(item, connect(item, &QPushButton::toggled, this, &ImageMenu::onItemChecked));
}

// Code-driven state changes must not look like the user's: only our own toggled
// connection is lifted, so the thumbnail's own reaction (angle reset) still runs.
void ImageMenu::setItemCheckedSilently(CustomPushButton_2 *item, bool checked)
{
    disconnect(m_toggleConnections.value(item));
    item->setChecked(checked);
    connectItem(item);
}

// The same lifting as for thumbnails: the row changes its look, but onCameraItemChecked does not
// run. The new handle has to be stored, or the next silent change would try to lift a dead
// connection.
void ImageMenu::setCameraCheckedSilently(CustomPushButton_5 *item, bool checked)
{
    disconnect(m_toggleConnections.value(item));
    item->setChecked(checked);
    m_toggleConnections.insert(item,
                               connect(item, &QPushButton::toggled, this, &ImageMenu::onCameraItemChecked));
}

// Creates no thumbnail itself; that happens in onPictureAdded once the model announces the
// picture.
void ImageMenu::addItem(const QPixmap &pixmap, int angle, const QByteArray &cameraJpeg)
{
    m_model->add(pixmap.toImage(), angle, cameraJpeg);
}

// The model has a new picture (a photo, a file, or one recovered after a crash).
void ImageMenu::onPictureAdded(int id)
{
    auto *item = new CustomPushButton_2(QPixmap::fromImage(m_model->thumbnail(id)), id, this);
    item->setCheckable(true);
    item->setRotateAngle(m_model->initialAngle(id));
    item->setRotateAngle(m_model->angle(id));
    // A picture that arrives during a comparison has missed the loop in setContastModel.
    if (m_contrastModel)
        item->setContrastModel(true);
    connect(item, &CustomPushButton_2::deleteSignal, this, &ImageMenu::onItemDelete);
    // Kept even while selection signals are lifted: the thumbnail forgets the turns
    // made while it was shown, and so must the model.
    connect(item, &QPushButton::toggled, this, &ImageMenu::onItemToggled);
    // Connected after onItemToggled, and Qt calls slots in the order of connection: when
    // itemChecked(false) goes out, the model has already been given the thumbnail's angle. A
    // silent change reconnects at the end and keeps this order.
    connectItem(item);
    m_items.insert(id, item);

    auto *row = new QListWidgetItem;
    row->setData(Qt::SizeHintRole, QSize(S(268), ITEM_HEIGHT));
    // Same position as in m_items; onPictureRemoved takes the row out by that index. The row must
    // be in the list before setItemWidget can attach the button to it.
    ui->listWidget_image->insertItem(id, row);
    ui->listWidget_image->setItemWidget(row, item);
    ui->listWidget_image->setCurrentItem(row);
    emit itemNumChanged();
}

// Acts on unchecking only. The index is looked up at the time of the signal because removals
// renumber the thumbnails.
void ImageMenu::onItemToggled(bool checked)
{
    auto *item = qobject_cast<CustomPushButton_2 *>(sender());
    const int id = m_items.indexOf(item);
    if (!checked && id >= 0)
        m_model->setAngle(id, item->getRotateAngle());
}

// The way back for rotateItem: the angle is stored in the model, and the thumbnail turns only on
// this signal. An id without a thumbnail is ignored.
void ImageMenu::onAngleChanged(int id, int angle)
{
    if (CustomPushButton_2 *thumb = item(id))
        thumb->setRotateAngle(angle);
}

void ImageMenu::onThumbnailChanged(int id)
{
    if (CustomPushButton_2 *thumb = item(id)) {
        thumb->mSetPixmap(QPixmap::fromImage(m_model->thumbnail(id)));
        thumb->setScanMark(m_model->isScan(id));
    }
}

void ImageMenu::addCameraItem(const QString &text)
{
    auto *item = new CustomPushButton_5(text, this);
    // The size before the append is the new row's index, so the first camera gets 0.
    item->setIndex(m_cameraItems.size());
    item->setCheckable(true);
    m_toggleConnections.insert(item,
                               connect(item, &QPushButton::toggled, this, &ImageMenu::onCameraItemChecked));
    m_cameraItems.append(item);
    auto *row = new QListWidgetItem(ui->listWidget_camera);
    row->setData(Qt::SizeHintRole, QSize(S(268), CAMERA_ITEM_HEIGHT));
    ui->listWidget_camera->setItemWidget(row, item);
}

// The handles are taken out of the hash along with the rows, since its keys are bare pointers that
// a later object could reuse. Clearing m_currentCameraItem keeps onCameraItemChecked from
// unchecking a deleted row. No cameraChecked is emitted, even if a camera was checked.
void ImageMenu::clearCameraItem()
{
    ui->listWidget_camera->clear();
    for (CustomPushButton_5 *item : qAsConst(m_cameraItems)) {
        disconnect(m_toggleConnections.take(item));
        item->deleteLater();
    }
    m_cameraItems.clear();
    m_currentCameraItem = nullptr;
}

int ImageMenu::getItemSize() const { return m_items.size(); }

// Searches from the end, so with 1 and 3 checked the result is 3. No checked thumbnail gives -1,
// and cameras do not count.
int ImageMenu::getCheckedIndex() const
{
    for (int i = m_items.size() - 1; i >= 0; --i)
        if (m_items.at(i)->isChecked())
            return i;
    return -1;
}

int ImageMenu::getCheckedNum() const
{
    int count = 0;
    for (const CustomPushButton_2 *item : m_items)
        count += item->isChecked() ? 1 : 0;
    return count;
}

// Pictures and cameras together: two checked thumbnails and one checked camera give 3.
int ImageMenu::getAllCheckedNum() const
{
    int count = getCheckedNum();
    for (const CustomPushButton_5 *item : m_cameraItems)
        count += item->isChecked() ? 1 : 0;
    return count;
}

CustomPushButton_2 *ImageMenu::item(int id) const { return id >= 0 && id < m_items.size() ? m_items.at(id) : nullptr; }

CustomPushButton_5 *ImageMenu::cameraItem(int index) const
{
    return index >= 0 && index < m_cameraItems.size() ? m_cameraItems.at(index) : nullptr;
}

// Either output may be null and is then skipped. The id goes to the model without a range check
// here.
void ImageMenu::getPixmap(int id, QPixmap *pixmap, int *angle) const
{
    if (pixmap)
        *pixmap = QPixmap::fromImage(m_model->displayPicture(id));
    if (angle)
        *angle = m_model->angle(id);
}

void ImageMenu::rotateItem(int id, int angle) { m_model->setAngle(id, angle); }

int ImageMenu::getInitRotationAngleWithId(int id) const { return m_model->initialAngle(id); }

void ImageMenu::setItemChecked(int id)
{
    CustomPushButton_2 *thumb = item(id);
    if (!thumb)
        return;
    // Silent, so the caller gets no itemChecked for its own request. Recording the thumbnail as
    // current lets the next click in single view uncheck it.
    setItemCheckedSilently(thumb, true);
    m_currentItem = thumb;
}

void ImageMenu::setCameraItemChecked(int index, bool checked)
{
    CustomPushButton_5 *row = cameraItem(index);
    if (!row)
        return;
    setCameraCheckedSilently(row, checked);
    if (checked)
        m_currentCameraItem = row;
}

void ImageMenu::setCameraItemEnabled(bool enabled)
{
    for (CustomPushButton_5 *row : qAsConst(m_cameraItems))
        row->setEnabled(enabled);
}

void ImageMenu::setContastModel(bool contrast)
{
    // Remembered for thumbnails that are added later, and read by onItemChecked to allow several
    // checked at once.
    m_contrastModel = contrast;
    for (CustomPushButton_2 *thumb : qAsConst(m_items))
        thumb->setContrastModel(contrast);
}

// Emits no itemChecked. m_currentItem keeps pointing at the last thumbnail, now unchecked;
// onItemChecked allows for that. The save button is reset by hand because updateSaveStrip does not
// run for silent changes.
void ImageMenu::clearChecked()
{
    for (CustomPushButton_2 *thumb : qAsConst(m_items))
        setItemCheckedSilently(thumb, false);
    ui->checkBox->setChecked(false);
    ui->pSave->setText(GalleryTexts::saveButtonText(0));
    ui->pSave->setEnabled(false);
}

// Showing or hiding frame_save also switches the mode, since onItemChecked looks at it. A count of
// 0 leaves the save button's enabled state as it was.
void ImageMenu::showSaveWidget(bool show, int count)
{
    if (show) {
        ui->pAddPicture->hide();
        ui->frame->hide();
        ui->pSave->setText(GalleryTexts::saveButtonText(count));
        if (count > 0)
            ui->pSave->setEnabled(true);
        ui->checkInk->setChecked(true); // each saving starts with the notes in
        ui->frame_save->show();
    } else {
        ui->frame_save->hide();
        ui->pAddPicture->show();
        ui->frame->show();
    }
}

void ImageMenu::selectedImageNumChanged(int count) { ui->pSave->setText(GalleryTexts::saveButtonText(count)); }

// A click, not a direct call of the slot, so that the tab button becomes checked as well as the
// list being shown.
void ImageMenu::showImageList() { ui->pShowImgList->click(); }

void ImageMenu::onShowImageListClicked()
{
    // m_coverWanted stays set, so going back to the cameras brings the cover up again.
    if (!m_cover->isHidden())
        m_cover->hide();
    ui->listWidget_image->show();
    ui->listWidget_camera->hide();
    ui->pAddPicture->show();
}

void ImageMenu::onShowCameraListClicked()
{
    if (m_coverWanted)
        m_cover->show();
    ui->listWidget_camera->show();
    ui->listWidget_image->hide();
    ui->pAddPicture->hide();
}

// The request is remembered even while the pictures are shown; onShowCameraListClicked then shows
// the cover. It leaves free a strip at the bottom as high as ui->frame: a panel 810 high with a
// frame of 51 gets a cover of 759.
void ImageMenu::showCover()
{
    m_coverWanted = true;
    m_cover->setGeometry(0, 0, width(), height() - ui->frame->height());
    if (!ui->listWidget_camera->isHidden()) {
        m_cover->raise();
        m_cover->show();
    }
}

void ImageMenu::hideCover()
{
    m_coverWanted = false;
    m_cover->hide();
}

void ImageMenu::addLocalPicture()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("选择图片"), QString(), pictureFileFilter());
    addPictureFiles(files);
}

QString ImageMenu::pictureFileFilter()
{
    return tr("图片 (*.png *.jpg *.jpeg *.bmp)");
}

int ImageMenu::addPictureFiles(const QStringList &files)
{
    // A file is judged by its contents, not its name: one that decodes to nothing
    // (a text file, a truncated picture) would be a black thumbnail and a black
    // screen when shown.
    int added = 0;
    for (const QString &file : files) {
        QImageReader reader(file);
        // Applies the orientation stored in the file while reading, which is why the picture is
        // added with angle 0.
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            qCInfo(lcGallery) << "not a picture:" << file << reader.errorString();
            continue;
        }
        addItem(QPixmap::fromImage(picture), 0);
        ++added;
    }
    // One tip however many files failed: three files with one unreadable give 2 and a single tip.
    // An empty list, as after a cancelled file dialog, gives 0 and no tip.
    if (added < files.size())
        showTip(tr("无法打开图片"));
    return added;
}

// The tip is made on first use and then reused. It belongs to the parent if there is one, so it is
// centred over that and not over the narrow panel. Text comes before the move, which reads the
// tip's size: a tip 400 wide in a host of 1920 starts at 760.
void ImageMenu::showTip(const QString &text, int ms)
{
    QWidget *host = parentWidget() ? parentWidget() : this;
    if (!m_tip) {
        m_tip = new MessageBox_Tip(host);
        m_tip->setObjectName(QStringLiteral("galleryTip"));
    }
    m_tip->setText(text);
    m_tip->move((host->width() - m_tip->width()) / 2, (host->height() - m_tip->height()) / 2);
    m_tip->raise();
    if (ms > 0)
        m_tip->showFor(ms);
    else
        m_tip->show();
}

// Only asks the model; the thumbnail goes in onPictureRemoved, when the model reports the removal.
void ImageMenu::onItemDelete()
{
    auto *thumb = qobject_cast<CustomPushButton_2 *>(sender());
    const int position = m_items.indexOf(thumb);
    if (position >= 0)
        m_model->remove(position);
}

// Everything that could call back into the panel is disconnected before the row is deleted. The
// later thumbnails move down one: after removing 1 of four, the old 2 and 3 become 1 and 2.
// itemDelete is sent only for a checked picture and carries its old position, although the rest
// are already renumbered. The thumbnail may be the sender of the delete click still being handled,
// hence deleteLater.
void ImageMenu::onPictureRemoved(int position)
{
    CustomPushButton_2 *thumb = item(position);
    if (!thumb)
        return;
    const bool wasChecked = thumb->isChecked();
    m_items.removeAt(position);
    disconnect(m_toggleConnections.take(thumb));
    thumb->disconnect(this);
    delete ui->listWidget_image->takeItem(position);
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->mSetIndex(i);
    if (m_currentItem == thumb)
        m_currentItem = nullptr;
    if (wasChecked)
        emit itemDelete(position);
    thumb->deleteLater();
    emit itemNumChanged();
}

void ImageMenu::updateSaveStrip()
{
    const int count = getCheckedNum();
    ui->pSave->setText(GalleryTexts::saveButtonText(count));
    ui->pSave->setEnabled(count > 0);
    // "All" is ticked only if there is something to tick; with an empty list 0 == 0 would
    // otherwise check it.
    ui->checkBox->setChecked(!m_items.isEmpty() && count == m_items.size());
}

void ImageMenu::onItemChecked(bool checked)
{
    auto *thumb = qobject_cast<CustomPushButton_2 *>(sender());
    const int id = m_items.indexOf(thumb);
    if (id < 0)
        return;
    // While saving, any number may be checked, and neither e_Checkable nor m_currentItem plays a
    // part. isHidden looks at the strip's own flag, so the mode holds even when the whole panel is
    // not visible.
    if (!ui->frame_save->isHidden()) {
        updateSaveStrip();
        emit itemChecked(checked, id);
        return;
    }
    if (checked) {
        // Checking is not allowed now, so the click is taken back without a signal.
        if (!e_Checkable) {
            setItemCheckedSilently(thumb, false);
            return;
        }
        // A current picture that is this very thumbnail was unchecked silently
        // (comparison ended); unchecking it again would undo the user's click.
        if (!m_contrastModel && m_currentItem && m_currentItem != thumb)
            m_currentItem->setChecked(false);
        m_currentItem = thumb;
        emit itemChecked(true, id);
        return;
    }
    // In single view only the current thumbnail reports its unchecking. A switch from 1 to 3 runs
    // this slot again inside setChecked above and sends itemChecked(false, 1) before
    // itemChecked(true, 3).
    if (m_contrastModel) {
        emit itemChecked(false, id);
    } else if (m_currentItem == thumb) {
        m_currentItem = nullptr;
        emit itemChecked(false, id);
    }
}

// Cameras are exclusive in every mode. Unlike pictures, the old camera is unchecked silently, so a
// switch sends only cameraChecked(true) for the new one; cameraChecked(false) is sent when the
// current camera itself is clicked off.
void ImageMenu::onCameraItemChecked(bool checked)
{
    auto *row = qobject_cast<CustomPushButton_5 *>(sender());
    const int index = m_cameraItems.indexOf(row);
    if (index < 0)
        return;
    if (checked && e_Checkable) {
        if (m_currentCameraItem)
            setCameraCheckedSilently(m_currentCameraItem, false);
        m_currentCameraItem = row;
        emit cameraChecked(true, index);
        showCover();
    } else if (checked) {
        setCameraCheckedSilently(row, false);
    } else if (row == m_currentCameraItem) {
        m_currentCameraItem = nullptr;
        emit cameraChecked(false, index);
    }
}

void ImageMenu::onCheckBoxClicked()
{
    // Read once before the loop: while the save strip is shown, each setChecked leads to
    // updateSaveStrip, which sets this box again. Ticking it over three unchecked thumbnails
    // clears it at 1 and 2 of 3 and sets it at 3 of 3.
    const bool all = ui->checkBox->isChecked();
    for (CustomPushButton_2 *thumb : qAsConst(m_items))
        thumb->setChecked(all);
}

// One export at a time: the QPointer is null again once the dialog has been destroyed. The folder
// is made before any picture is collected, so a failure ends here with the tried folders named and
// the old export list untouched.
void ImageMenu::onSaveBtnClicked()
{
    if (m_exportDialog)
        return;
    QStringList failed;
    const QString folder = ExportFolder::create(QCoreApplication::applicationDirPath(),
                                                QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                                QDateTime::currentDateTime(), &failed);
    if (folder.isEmpty()) {
        QMessageBox::warning(parentWidget(), tr("错误"), GalleryTexts::folderFailedText(failed), QMessageBox::Ok);
        return;
    }
    // The export reads each picture from its file when its turn comes, so that only
    // the pictures being encoded are in memory; turning is done there too.
    m_exportList.clear();
    m_exportAngles.clear();
    const bool withInk = ui->checkInk->isChecked();
    for (int id = 0; id < m_items.size(); ++id) {
        if (!m_items.at(id)->isChecked())
            continue;
        ExportPicture picture;
        picture.file = m_model->fileOf(id);
        // A picture not yet written to its file has to travel in memory.
        if (!m_model->isWritten(id))
            picture.image = m_model->fullPicture(id);
        picture.angle = m_model->angle(id);
        // The key, not the position, names the picture from here on, because a removal during the
        // export would shift the positions.
        picture.key = m_model->keyAt(id);
        if (withInk)
            picture.ink = m_model->inkOf(picture.key);
        m_exportList.append(picture);
        m_exportAngles.append(picture.angle);
    }
    QWidget *host = parentWidget();
    m_exportDialog = new ExportFileWidget(m_exportList, folder, host);
    // The model is the context object and is captured itself, so marking does not depend on the
    // panel, and the connection ends if the model is destroyed.
    connect(m_exportDialog, &ExportFileWidget::picturesWritten, m_model, [model = m_model](const QList<quint64> &keys) {
        for (quint64 key : keys)
            model->markExported(key);
    });
    m_exportDialog->setGeometry(host ? host->rect() : QRect(0, 0, width(), height()));
    m_exportDialog->show();
}

void ImageMenu::paintEvent(QPaintEvent *)
{
    // The same BORDER is the layout margin set in resize, so the drawn edge and the contents
    // change together.
    PanelPainter::paintPanel(this, BORDER, PanelPainter::scaledRadius(4));
}
