#pragma once
// The recognition overlay: a dark veil over the primary screen on which the user
// drags a rectangle (adjusted by eight handles or moved as a whole), then starts
// the recognition of that region or cancels. One overlay serves one selection and
// one run; the main window makes a new one for every request. Given the picture
// of the window it opens over, it paints the veil over that picture, so that the
// page shows through without a compositing window manager too.
#include "ocr/ocrselectiongeometry.h"

#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QWidget>

class CustomWidget_2;
class MessageBox_Tip;
class OCRToolBar;
class OcrThread;

class OCRWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OCRWidget(QWidget *parent = nullptr);
    ~OCRWidget() override;

    // Hide QWidget's own: show() goes full screen, hide() announces the cancel.
    void show();
    void hide();

    // The picture shown under the veil (null: the veil alone, over whatever the
    // window system composes beneath).
    void setBackground(const QPixmap &picture);
    QPixmap background() const { return m_background; }
    // Escape, a right click, or a plain click before any region: leave, as "取消"
    // does before a run and the busy card's cancel during one.
    void cancelByUser();

    QRect selection() const { return m_selection; }
    int dragMode() const { return m_dragMode; }
    bool isBusy() const { return m_busy; }
    static int rectMinSize();
    OCRToolBar *toolBar() const { return m_toolBar; }
    MessageBox_Tip *tip() const { return m_tip; }
    CustomWidget_2 *busyCard() const { return m_busyCard; }
    OcrThread *ocrThread() const { return m_ocrThread; }

public slots:
    void recvOCRPixmap(QPixmap pixmap);

signals:
    void startOCR(QRect rect);
    void ocrResultSinal(QStringList words);
    void hideSignal();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onOCRStart();
    void onOCRCanceled();
    void onOCRThreadFinished();

private:
    void initWidget();
    void pressAt(const QPoint &point);
    void moveTo(const QPoint &point);
    void finishDrag();
    void showMBoxTip(const QString &text);
    void paintSelection(QPainter &painter);

    OcrThread *m_ocrThread = nullptr;
    OCRToolBar *m_toolBar = nullptr;
    MessageBox_Tip *m_tip = nullptr;
    CustomWidget_2 *m_busyCard = nullptr;
    bool m_busy = false;
    bool m_pressed = false;
    // A press with no region yet that has not moved: releasing it leaves.
    bool m_plainClick = false;
    QPixmap m_background;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    QRect m_selection;
    OcrSelectionGeometry::Handles m_handles;
    int m_dragMode = OcrSelectionGeometry::kNewMode;
};
