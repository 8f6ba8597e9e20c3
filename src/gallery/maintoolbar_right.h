#pragma once
// The right toolbar: opens the gallery pop-up and switches between its gallery,
// comparison and save modes. It owns the pop-up, forwards the main window's calls
// to it and turns the pop-up's selection changes into its own signals.
#include <QPixmap>
#include <QWidget>

namespace Ui {
class MainToolBar_right;
}
class GalleryModel;
class ImageMenu;
class PictureStore;

class MainToolBar_right : public QWidget
{
    Q_OBJECT
public:
    explicit MainToolBar_right(QWidget *parent = nullptr);
    ~MainToolBar_right() override;

    void resize();
    int getBorder() const;
    void setShowListBtnChecked(bool checked);
    void showMenu();
    void hideMenu();
    bool mIsHidden() const;

    // cameraJpeg: the camera's own JPEG of the picture, kept as its file.
    void addItem(const QPixmap &pixmap, int angle, const QByteArray &cameraJpeg = QByteArray());
    void rotateItem(int id, int angle);
    void getPixmap(int id, QPixmap *pixmap, int *angle) const;
    int getInitRotationAngleWithId(int id) const;
    void addCameraItem(const QString &text);
    void clearCameraItem();
    void setCameraItemChecked(int index, bool checked);
    void setCameraCoverVisable(bool visible);
    void setCameraDisplayBindId(int id);
    // The picture at full size (comparison panes zoom into it), read from its file.
    void getFullPixmap(int id, QPixmap *pixmap, int *angle) const;

    // Offers back the photos and notes of a session that did not end normally
    // (asked once at the start), counting the photos never exported. Sessions with
    // nothing unsaved are removed silently.
    void offerRestore(QWidget *dialogParent);
    // Whether the program may end: asks when some photos were never exported. The
    // teacher's yes lets the end discard them (until another photo is taken).
    bool confirmQuit(QWidget *dialogParent);
    // Photos never exported outlive the program (offered back at the next start)
    // unless the teacher agreed to lose them: a way out that cannot ask (a session
    // end, a signal, a host closing) keeps them.
    bool keepsSessionOnExit() const;
    PictureStore *store() const { return m_store; }

    // Keyboard paths into the gallery, each as the matching click would go; false
    // when the gallery is in a mode where the click would mean something else.
    int pictureCount() const;
    // Shows picture id on the live page, or goes back to the camera for -1.
    bool showPicture(int id);
    bool enterSaveMode();
    bool inSaveMode() const;

    int getCameraDisplayBindId() const { return m_cameraDisplayBindId; }
    ImageMenu *imageMenu() const { return m_imageMenu; }
    // The gallery's pictures, angles and keys (read by the pop-up, the panes and the export).
    GalleryModel *model() const { return m_model; }
    Ui::MainToolBar_right *form() const { return ui; }

signals:
    void showBtnClicked();
    void displayImage(bool checked, int id);
    void enableContrast(int id);
    void cancelContrast();
    void cameraChecked(bool checked, int index);
    // Picture id was deleted; every later picture's id has dropped by one. Whoever
    // keeps ids must lower those above id.
    void pictureRemoved(int id);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onShowImageBtnClicked();
    void onContrastBtnClicked();
    void onContrastCancelBtnClicked();
    void onSaveBtnClicked();
    void onSaveCancelBtnClicked();
    void onItemNumChanged();
    void onItemChecked(bool checked, int id);
    void onCameraItemChecked(bool checked, int index);

private:
    void initWidget();
    void onItemDelete(int id);
    void onPictureRemoved(int id);

    Ui::MainToolBar_right *ui;
    GalleryModel *m_model = nullptr;
    PictureStore *m_store = nullptr;
    ImageMenu *m_imageMenu = nullptr;
    int m_idBeforeSave = -1;
    int m_cameraDisplayBindId = -1;
    bool m_lossAgreed = false;
};
