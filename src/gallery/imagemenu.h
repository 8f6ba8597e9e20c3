#pragma once
// The gallery pop-up: thumbnails of photos and added pictures on one page, the
// attached cameras on the other. Used for the single view, comparison and saving;
// it talks only to the right toolbar, which owns it.
#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "gallery/exportfileworker.h"

namespace Ui {
class ImageMenu;
}
class CustomPushButton_2;
class CustomPushButton_5;
class CustomWidget_3;
class ExportFileWidget;
class GalleryModel;
class MessageBox_Tip;

class ImageMenu : public QWidget
{
    Q_OBJECT
public:
    // A warning stays long enough to be read from the back of a classroom.
    static constexpr int kWarningTipMs = 6000;

    // The pictures live in model (the right toolbar's); without one the panel
    // keeps a model of its own.
    explicit ImageMenu(QWidget *parent = nullptr, GalleryModel *model = nullptr);
    ~ImageMenu() override;

    void resize();
    int getBorder() const;
    void addItem(const QPixmap &pixmap, int angle, const QByteArray &cameraJpeg = QByteArray());
    void addCameraItem(const QString &text);
    void clearCameraItem();
    int getItemSize() const;
    int getCheckedIndex() const;
    int getCheckedNum() const;
    int getAllCheckedNum() const;
    void getPixmap(int id, QPixmap *pixmap, int *angle) const;
    void rotateItem(int id, int angle);
    int getInitRotationAngleWithId(int id) const;
    void setItemChecked(int id);
    void setCameraItemChecked(int index, bool checked);
    void setCameraItemEnabled(bool enabled);
    void setContastModel(bool contrast);
    void clearChecked();
    void showSaveWidget(bool show, int count);
    void selectedImageNumChanged(int count);
    void showImageList();
    // Adds the files that hold a picture; for any that does not, the tip
    // "无法打开图片". Returns how many were added.
    int addPictureFiles(const QStringList &files);
    static QString pictureFileFilter();
    void showCover();
    void hideCover();

    GalleryModel *model() const { return m_model; }
    // Read access for the toolbar's and the window's tests.
    CustomPushButton_2 *item(int id) const;
    CustomPushButton_5 *cameraItem(int index) const;
    int cameraItemCount() const { return m_cameraItems.size(); }
    const QList<ExportPicture> &exportList() const { return m_exportList; }
    const QList<int> &exportAngles() const { return m_exportAngles; }
    ExportFileWidget *exportDialog() const;
    Ui::ImageMenu *form() const { return ui; }
    bool isCoverWanted() const { return m_coverWanted; }
    CustomWidget_3 *cover() const { return m_cover; }
    MessageBox_Tip *tip() const { return m_tip; }

signals:
    void itemNumChanged();
    void itemChecked(bool checked, int id);
    void itemDelete(int id);
    void cameraChecked(bool checked, int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void addLocalPicture();
    void onItemDelete();
    void onItemChecked(bool checked);
    void onCameraItemChecked(bool checked);
    void onCheckBoxClicked();
    void onSaveBtnClicked();

private:
    void initWidget();
    void initList(QWidget *list);
    void onShowImageListClicked();
    void onShowCameraListClicked();
    void updateSaveStrip();
    void connectItem(CustomPushButton_2 *item);
    void setItemCheckedSilently(CustomPushButton_2 *item, bool checked);
    void setCameraCheckedSilently(CustomPushButton_5 *item, bool checked);
    void onPictureAdded(int id);
    void onPictureRemoved(int id);
    void onAngleChanged(int id, int angle);
    void onThumbnailChanged(int id);
    void onItemToggled(bool checked);
    // ms: how long the tip stays (0: the tip's own second).
    void showTip(const QString &text, int ms = 0);

    Ui::ImageMenu *ui;
    GalleryModel *m_model;
    QList<CustomPushButton_2 *> m_items;
    QList<CustomPushButton_5 *> m_cameraItems;
    CustomPushButton_2 *m_currentItem = nullptr;
    CustomPushButton_5 *m_currentCameraItem = nullptr;
    bool m_contrastModel = false;
    QList<ExportPicture> m_exportList;
    QList<int> m_exportAngles;
    CustomWidget_3 *m_cover = nullptr;
    bool m_coverWanted = false;
    QHash<QObject *, QMetaObject::Connection> m_toggleConnections;
    QPointer<ExportFileWidget> m_exportDialog;
    MessageBox_Tip *m_tip = nullptr;
};
