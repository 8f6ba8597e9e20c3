/*
 * Switches one bar between three rows: the normal buttons, the comparison row and the save row.
 * Which frame is hidden is itself the record of the mode. Clicks here and selection changes in the
 * pop-up arrive in the slots, which update the count labels and, outside save mode, send signals
 * on. Picture ids are positions that shift when a picture is deleted, so the ids remembered here
 * are lowered on each removal. The model, the store and the pop-up are created in initWidget(),
 * and most other methods rely on them.
 */
#include "gallery/maintoolbar_right.h"
#include "ui_maintoolbar_right.h"

#include "app/publicfunction.h"
#include "gallery/custompushbutton_2.h"
#include "gallery/gallerymodel.h"
#include "gallery/galleryprompts.h"
#include "gallery/gallerytexts.h"
#include "gallery/imagemenu.h"
#include "widgets/fonts.h"
#include "widgets/panelpainter.h"
#include "widgets/panetags.h"
#include "widgets/palette.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
int BORDER = 3;
} // namespace

MainToolBar_right::MainToolBar_right(QWidget *parent) : QWidget(parent), ui(new Ui::MainToolBar_right)
{
    ui->setupUi(this);
    // Creates the model and the pop-up that resize() uses, so it has to run first.
    initWidget();
    resize();
    // Both buttons stay disabled until onItemNumChanged() finds an item in the pop-up.
    ui->pContrast->setEnabled(false);
    ui->pSave->setEnabled(false);
}

MainToolBar_right::~MainToolBar_right()
{
    // Decided while the model and the store still exist: as children they are deleted only after
    // this body has run, and the store's destructor removes the session folder unless it is to be
    // kept.
    if (keepsSessionOnExit())
        m_store->keepOnExit();
    // The pop-up is a sibling owned by our parent, but it shows our model: it goes
    // with us (a parent deleting its children copes with a sibling deleted early).
    delete m_imageMenu;
    delete ui;
}

void MainToolBar_right::initWidget()
{
    // inSaveMode(), showPicture() and enterSaveMode() read the hidden state of these frames, so
    // hiding both starts the bar in its normal mode.
    ui->frame_contrast->hide();
    ui->frame_save->hide();

    ui->pShowList->mSetIcon(QPixmap("://images/zhankai_1@2x.png"), QPixmap("://images/zhankai2_1@2x.png"),
                            QPixmap());
    ui->pShowList->mSetColor(Palette::kLight, QColor(), QColor());
    ui->pContrast->mSetText(tr("对比教学"), Palette::kDarkText, QColor());
    ui->pContrast->mSetIcon(QPixmap("://images/duibi@2x.png"), QPixmap());
    ui->pContrast->mSetColor(QColor(Qt::transparent), Palette::kLight, QColor());
    ui->pSave->mSetText(tr("保存"), Palette::kDarkText, QColor());
    ui->pSave->mSetIcon(QPixmap("://images/baocun@2x.png"), QPixmap());
    ui->pSave->mSetColor(QColor(Qt::transparent), Palette::kLight, QColor());
    ui->pCancelContrast->setText(tr("取消对比教学"));
    ui->pCancelSave->setText(tr("取消保存图片"));
    ui->label_text_contrast->setText(GalleryTexts::contrastCountText(0));

    // A lesson's photos go to the session folder and leave memory once written; the
    // store goes after the model (children are deleted in order of creation).
    m_model = new GalleryModel(this);
    m_store = new PictureStore(PictureStore::defaultSessionsRoot(), this);
    m_model->setStore(m_store);
    // A new photo was not among those the user agreed to lose. After a yes to losing two, a third
    // puts the question open again and keepsSessionOnExit() can return true.
    connect(m_model, &GalleryModel::pictureAdded, this, [this] { m_lossAgreed = false; });
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_model->setDisplayLimit(screen->size());
    // Its parent is our parent, so it may lie outside this bar's rectangle and shares our
    // coordinates; onShowImageBtnClicked() places it from our own x() and y().
    m_imageMenu = new ImageMenu(parentWidget(), m_model);
    m_imageMenu->hide();
    // The pop-up is our parent's child and may be destroyed before us.
    connect(m_imageMenu, &QObject::destroyed, this, [this] { m_imageMenu = nullptr; });

    connect(ui->pContrast, &QPushButton::clicked, this, &MainToolBar_right::onContrastBtnClicked);
    connect(ui->pCancelContrast, &QPushButton::clicked, this, &MainToolBar_right::onContrastCancelBtnClicked);
    connect(ui->pSave, &QPushButton::clicked, this, &MainToolBar_right::onSaveBtnClicked);
    connect(ui->pCancelSave, &QPushButton::clicked, this, &MainToolBar_right::onSaveCancelBtnClicked);
    // Listens to toggled() and not clicked(), so that setChecked() from setShowListBtnChecked() or
    // hideMenu() moves the pop-up just as a mouse click does.
    connect(ui->pShowList, &QPushButton::toggled, this, &MainToolBar_right::onShowImageBtnClicked);
    connect(m_imageMenu, &ImageMenu::itemNumChanged, this, &MainToolBar_right::onItemNumChanged);
    connect(m_imageMenu, &ImageMenu::itemChecked, this, &MainToolBar_right::onItemChecked);
    connect(m_imageMenu, &ImageMenu::cameraChecked, this, &MainToolBar_right::onCameraItemChecked);
    connect(m_imageMenu, &ImageMenu::itemDelete, this, &MainToolBar_right::onItemDelete);
    connect(m_model, &GalleryModel::pictureRemoved, this, &MainToolBar_right::onPictureRemoved);
}

void MainToolBar_right::resize()
{
    BORDER = S(3);
    // If S() returned its argument unchanged, the margin would be 3 + 6 = 9 and the bar 48 + 6 =
    // 54 high, leaving 54 - 18 = 36 for the row, which is exactly the buttons' height. Change
    // these numbers together.
    const int margin = BORDER + S(6);
    ui->horizontalLayout->setContentsMargins(margin, margin, margin, margin);
    ui->horizontalLayout->setSpacing(0);
    ui->pShowList->mSetIconSize(QSize(S(20), S(20)));
    ui->pShowList->setFixedSize(S(40), S(36));
    ui->pShowList->mSetRadius(S(4));
    ui->pContrast->mSetIconSize(QSize(S(30), S(30)));
    // A push button keeps the height of its own size hint, which knows nothing of
    // the icon beside the text: the row's height is given outright.
    ui->pContrast->setFixedSize(S(120), S(36));
    ui->pContrast->mSetFont(pixelFont(ui->pContrast->font(), S(14)));
    ui->pContrast->mSetRadius(S(4));
    ui->pSave->mSetIconSize(QSize(S(30), S(30)));
    ui->pSave->setFixedSize(S(90), S(36));
    ui->pSave->mSetFont(pixelFont(ui->pSave->font(), S(14)));
    ui->pSave->mSetRadius(S(4));
    // The separator's width is the scaling itself cut to whole pixels: 1.75 would give 1.
    ui->label_line->setFixedWidth(int(PublicFunction::getScaling()));
    for (QWidget *w : {static_cast<QWidget *>(ui->pCancelContrast), static_cast<QWidget *>(ui->pCancelSave),
                       static_cast<QWidget *>(ui->label_text_contrast), static_cast<QWidget *>(ui->label_text_save)})
        w->setFont(pixelFont(w->font(), S(14)));
    const QString cancelStyle =
        QString("QPushButton{border: 1px solid " ZOVOZ_CSS_BORDER ";border-radius: %1px;background: transparent;"
                "color: " ZOVOZ_CSS_TEXT ";}QPushButton::hover{background: " ZOVOZ_CSS_LIGHT ";}")
            .arg(S(4));
    ui->pCancelContrast->setStyleSheet(cancelStyle);
    ui->pCancelSave->setStyleSheet(cancelStyle);
    // Room for the thumbnail's picture whichever way it is turned.
    m_model->setThumbnailLimit(QSize(S(280), S(280)));
    setFixedSize(S(277) + 2 * BORDER, S(48) + 2 * BORDER);
    m_imageMenu->resize();
}

int MainToolBar_right::getBorder() const { return BORDER; }

void MainToolBar_right::setShowListBtnChecked(bool checked) { ui->pShowList->setChecked(checked); }

void MainToolBar_right::showMenu()
{
    // click() flips the button, so without this test a second call would close the open menu.
    if (!ui->pShowList->isChecked())
        ui->pShowList->click();
}

void MainToolBar_right::hideMenu()
{
    // Only the button is unchecked here; its toggled() signal runs onShowImageBtnClicked(), which
    // hides the pop-up and keeps the two in step.
    if (!m_imageMenu->isHidden())
        ui->pShowList->setChecked(false);
}

bool MainToolBar_right::mIsHidden() const { return m_imageMenu->isHidden(); }

void MainToolBar_right::addItem(const QPixmap &pixmap, int angle, const QByteArray &cameraJpeg)
{
    m_imageMenu->addItem(pixmap, angle, cameraJpeg);
}

void MainToolBar_right::rotateItem(int id, int angle) { m_imageMenu->rotateItem(id, angle); }

void MainToolBar_right::getPixmap(int id, QPixmap *pixmap, int *angle) const
{
    m_imageMenu->getPixmap(id, pixmap, angle);
}

int MainToolBar_right::getInitRotationAngleWithId(int id) const { return m_imageMenu->getInitRotationAngleWithId(id); }

void MainToolBar_right::addCameraItem(const QString &text) { m_imageMenu->addCameraItem(text); }

void MainToolBar_right::clearCameraItem() { m_imageMenu->clearCameraItem(); }

void MainToolBar_right::setCameraItemChecked(int index, bool checked)
{
    m_imageMenu->setCameraItemChecked(index, checked);
}

void MainToolBar_right::setCameraCoverVisable(bool visible)
{
    if (visible)
        m_imageMenu->showCover();
    else
        m_imageMenu->hideCover();
}

void MainToolBar_right::setCameraDisplayBindId(int id) { m_cameraDisplayBindId = id; }

void MainToolBar_right::getFullPixmap(int id, QPixmap *pixmap, int *angle) const
{
    // Either pointer may be null when the caller wants only the other value.
    if (pixmap)
        *pixmap = QPixmap::fromImage(m_model->fullPicture(id));
    if (angle)
        *angle = m_model->angle(id);
}

void MainToolBar_right::offerRestore(QWidget *dialogParent)
{
    // The running session is not offered to itself: before its first write it has no folder, and
    // after that its held lock makes abandonedSessions() pass over it.
    const QStringList abandoned = PictureStore::abandonedSessions(m_store->sessionsRoot());
    if (abandoned.isEmpty())
        return;
    const int unsaved = PictureStore::countUnsavedPictures(abandoned);
    if (unsaved == 0) {
        // Every photo reached the teacher's folder; notes on the live page alone
        // come back without a question, as there is nothing to give up.
        bool liveInk = false;
        // One folder with readable notes is enough for the whole list to be handed to
        // restoreSessions(); otherwise the whole list is removed.
        for (const QString &folder : abandoned)
            liveInk = liveInk || !PictureStore::liveInkOf(folder).isEmpty();
        if (liveInk)
            m_model->restoreSessions(abandoned);
        else
            PictureStore::removeSessions(abandoned);
        return;
    }
    switch (GalleryPrompts::askRestore(dialogParent, unsaved)) {
    case GalleryPrompts::Answer::Yes:
        m_model->restoreSessions(abandoned);
        break;
    case GalleryPrompts::Answer::No:
        PictureStore::removeSessions(abandoned);
        break;
    case GalleryPrompts::Answer::Closed:
        break; // left as they are: offered again at the next start
    }
}

bool MainToolBar_right::confirmQuit(QWidget *dialogParent)
{
    const int count = m_model->unexportedCount();
    // With nothing unexported no question is put and the end counts as agreed. An answer other
    // than Yes, a closed dialog included, also withdraws an earlier agreement.
    m_lossAgreed = count == 0 || GalleryPrompts::askQuit(dialogParent, count) == GalleryPrompts::Answer::Yes;
    return m_lossAgreed;
}

bool MainToolBar_right::keepsSessionOnExit() const
{
    return !m_lossAgreed && m_model->unexportedCount() > 0;
}

bool MainToolBar_right::inSaveMode() const { return !ui->frame_save->isHidden(); }

int MainToolBar_right::pictureCount() const { return m_model->count(); }

bool MainToolBar_right::showPicture(int id)
{
    if (inSaveMode() || !ui->frame_contrast->isHidden())
        return false;
    const int shown = m_imageMenu->getCheckedIndex();
    // With picture 2 shown, id -1 clicks thumbnail 2 to switch it off, id 0 clicks thumbnail 0,
    // and id 2 is refused because the click would switch it off. When nothing is shown and shown
    // is -1, id -1 equals it and is refused as well.
    CustomPushButton_2 *thumb = m_imageMenu->item(id < 0 ? shown : id);
    if (!thumb || id == shown)
        return false;
    // Clicking the shown picture's thumbnail again is the way back to the camera.
    thumb->click();
    return true;
}

bool MainToolBar_right::enterSaveMode()
{
    // click() does nothing on a disabled button, so without the last test the method would return
    // true though the mode had not changed.
    if (inSaveMode() || !ui->frame_contrast->isHidden() || !ui->pSave->isEnabled())
        return false;
    ui->pSave->click();
    return true;
}

void MainToolBar_right::onShowImageBtnClicked()
{
    // Sent on closing as well as on opening, and before the pop-up changes: a directly connected
    // receiver that asks mIsHidden() still gets the old state.
    emit showBtnClicked();
    if (!m_imageMenu->isHidden()) {
        m_imageMenu->hide();
        return;
    }
    // Puts the pop-up above the bar. With the bar at y 900, a border of 3, a pop-up 400 high and
    // S(16) equal to 16, y is 487 and the pop-up ends at 887, 13 pixels above the bar.
    const int y = this->y() + m_imageMenu->getBorder() - m_imageMenu->height() - S(16);
    const bool onRight = PaneTags::toolbarSide(this) == PaneTags::Side::Right;
    // On the right side the right edges line up: a bar at x 1000 and 283 wide with a pop-up 300
    // wide gives 983. Otherwise the left edges do.
    const int x = onRight ? this->x() + width() - m_imageMenu->width() : this->x();
    m_imageMenu->move(x, y);
    m_imageMenu->raise();
    m_imageMenu->show();
}

void MainToolBar_right::onItemNumChanged()
{
    const bool any = m_imageMenu->getItemSize() > 0;
    ui->pContrast->setEnabled(any);
    ui->pSave->setEnabled(any);
}

void MainToolBar_right::onContrastBtnClicked()
{
    ui->frame->hide();
    ui->frame_contrast->show();
    m_imageMenu->setContastModel(true);
    ui->label_text_contrast->setText(GalleryTexts::contrastCountText(m_imageMenu->getAllCheckedNum()));
    // Sent after the mode switch, so a receiver finds the pop-up already in comparison mode and
    // learns which picture was checked at the start.
    emit enableContrast(m_imageMenu->getCheckedIndex());
}

void MainToolBar_right::onContrastCancelBtnClicked()
{
    ui->frame_contrast->hide();
    ui->frame->show();
    m_imageMenu->setContastModel(false);
    // The comparison's selection is dropped before the bound picture is checked again; in the
    // other order the clearing would undo it. An id of -1 means no picture is bound, and then
    // nothing is checked.
    m_imageMenu->clearChecked();
    if (m_cameraDisplayBindId != -1)
        m_imageMenu->setItemChecked(m_cameraDisplayBindId);
    emit cancelContrast();
}

void MainToolBar_right::onSaveBtnClicked()
{
    ui->frame->hide();
    ui->frame_save->show();
    // Read before the mode changes below, so onSaveCancelBtnClicked() can go back to the picture
    // checked now.
    m_idBeforeSave = m_imageMenu->getCheckedIndex();
    const int count = m_imageMenu->getCheckedNum();
    m_imageMenu->showImageList();
    m_imageMenu->showSaveWidget(true, count);
    m_imageMenu->setContastModel(true);
    ui->label_text_save->setText(GalleryTexts::selectedText(count));
    // The pictures are picked in the pop-up, so it has to be open; if it already is, a click would
    // close it.
    if (!ui->pShowList->isChecked())
        ui->pShowList->click();
}

void MainToolBar_right::onSaveCancelBtnClicked()
{
    // Hidden first because inSaveMode() reads this state: selection changes reported during the
    // calls below are then treated as ordinary ones and not as picks for saving.
    ui->frame_save->hide();
    ui->frame->show();
    m_imageMenu->setContastModel(false);
    m_imageMenu->clearChecked();
    m_imageMenu->showSaveWidget(false, 0);
    m_imageMenu->setItemChecked(m_idBeforeSave);
}

void MainToolBar_right::onItemChecked(bool checked, int id)
{
    // Ticks in save mode only choose pictures to save, so just the count changes and
    // displayImage() is not sent.
    if (inSaveMode()) {
        ui->label_text_save->setText(GalleryTexts::selectedText(m_imageMenu->getCheckedNum()));
        return;
    }
    ui->label_text_contrast->setText(GalleryTexts::contrastCountText(m_imageMenu->getAllCheckedNum()));
    emit displayImage(checked, id);
    // Unbound only after the signal, so a directly connected receiver can still read the old id
    // from getCameraDisplayBindId().
    if (!checked && id == m_cameraDisplayBindId)
        m_cameraDisplayBindId = -1;
}

void MainToolBar_right::onCameraItemChecked(bool checked, int index)
{
    if (inSaveMode()) {
        ui->label_text_save->setText(GalleryTexts::selectedText(m_imageMenu->getCheckedNum()));
        return;
    }
    ui->label_text_contrast->setText(GalleryTexts::contrastCountText(m_imageMenu->getAllCheckedNum()));
    emit cameraChecked(checked, index);
}

void MainToolBar_right::onItemDelete(int id)
{
    // A deleted picture is reported like an unchecked one. The binding is cleared here, while the
    // shift of higher ids is left to onPictureRemoved().
    if (m_cameraDisplayBindId == id)
        m_cameraDisplayBindId = -1;
    emit displayImage(false, id);
}

void MainToolBar_right::onPictureRemoved(int id)
{
    // With picture 5 bound and picture 2 removed, the binding becomes 4; a binding to 1 stays. The
    // equal case is cleared in onItemDelete(), whereas m_idBeforeSave handles its own below.
    if (m_cameraDisplayBindId > id)
        --m_cameraDisplayBindId;
    if (m_idBeforeSave > id)
        --m_idBeforeSave;
    else if (m_idBeforeSave == id)
        m_idBeforeSave = -1;
    // Sent last, so a receiver that reads the binding gets the lowered id.
    emit pictureRemoved(id);
}

void MainToolBar_right::paintEvent(QPaintEvent *)
{
    PanelPainter::paintPanel(this, BORDER, PanelPainter::scaledRadius(4), PanelPainter::Rings::FirstThree);
}
