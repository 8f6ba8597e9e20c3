#pragma once
// A gallery thumbnail: the picture turned by its current angle, its number and,
// depending on the mode, a delete icon or a check box.
#include <QPixmap>
#include <QPushButton>
#include <QRect>

class CustomPushButton_2 : public QPushButton
{
    Q_OBJECT
public:
    CustomPushButton_2(const QPixmap &pixmap, int index, QWidget *parent = nullptr);

    void mSetIndex(int index);
    int mGetIndex() const { return m_index; }
    void setContrastModel(bool contrast);
    bool contrastModel() const { return m_contrastModel; }
    void setRotateAngle(int angle);
    int getRotateAngle() const { return m_rotateAngle; }
    int getInitRotateAngle() const { return m_initRotateAngle; }
    QPixmap mGetPixmap() const;
    void mGetPixmap(QPixmap *out) const;
    void mSetPixmap(const QPixmap &pixmap);
    // A scanned page says so beside its number.
    void setScanMark(bool scan);

    // Geometry of the last paint and of the picture, for the window's tests.
    QRect deleteRect() const { return m_deleteRect; }
    QRect checkBoxRect() const { return m_checkBoxRect; }
    QRect labelRect() const { return m_labelRect; }
    QRect pictureRect() const;
    QString labelText() const;

signals:
    void deleteSignal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onOwnToggled(bool checked);
    QRect pictureArea() const;
    QPixmap displayedPicture(const QSize &size);

    QPixmap m_pixmap;
    int m_index;
    QRect m_deleteRect;
    QRect m_checkBoxRect;
    QRect m_labelRect;
    bool m_contrastModel = false;
    int m_rotateAngle = 0;
    int m_initRotateAngle = -1;

    // The turned and shrunken picture of the last paint: scrolling the gallery must
    // not turn and shrink every full-size photo again.
    QPixmap m_cachedPicture;
    qint64 m_cachedKey = 0;
    int m_cachedAngle = 0;
    QSize m_cachedSize;
    bool m_scanMark = false;
};

// The role name that new code uses (the numbered name is the one the forms know).
using ThumbnailButton = CustomPushButton_2;
