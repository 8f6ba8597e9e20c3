/*
 * Turns mouse events, caught by an event filter the widget installs on itself, into one selection
 * rectangle and paints the overlay from that state. A drag runs through pressAt, moveTo and
 * finishDrag, which shows the toolbar under a region that is large enough. Starting marks the
 * overlay busy and emits startOCR with the rectangle; the picture comes back through
 * recvOCRPixmap, which starts the thread. When the run ends, the lines are emitted, or, if the
 * overlay was hidden meanwhile, it deletes itself.
 */
#include "ocr/ocrwidget.h"

#include "app/publicfunction.h"
#include "ocr/ocrthread.h"
#include "ocr/ocrtoolbar.h"
#include "widgets/customwidget_2.h"
#include "widgets/messagebox_tip.h"
#include "widgets/palette.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

// Minimum side of a selection, and the distance within which a press grabs a handle.
static int _RectMinSize = 40;

namespace {
const QColor kVeil(0, 0, 0, 150);
} // namespace

OCRWidget::OCRWidget(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(tr("Nuvik展台"));
    setAttribute(Qt::WA_TranslucentBackground);
    initWidget();
    installEventFilter(this);
    // The variable is shared by the whole file, so rectMinSize() gives the plain 40 until an
    // overlay has been constructed and S(40) afterwards.
    _RectMinSize = S(40);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    // The handles are stored, not worked out while painting, so each change of m_selection has to
    // be followed by this call.
    m_handles = OcrSelectionGeometry::handles(m_selection, S(16));
}

OCRWidget::~OCRWidget()
{
    // The thread object was created without passing a parent, so deleting the overlay's children
    // does not cover it.
    m_ocrThread->deleteLater();
}

int OCRWidget::rectMinSize()
{
    return _RectMinSize;
}

void OCRWidget::initWidget()
{
    m_toolBar = new OCRToolBar(this);
    connect(m_toolBar, &OCRToolBar::cancelSignal, this, &OCRWidget::onOCRCanceled);
    connect(m_toolBar, &OCRToolBar::startSignal, this, &OCRWidget::onOCRStart);
    m_toolBar->QWidget::hide();

    m_tip = new MessageBox_Tip(this);
    m_tip->QWidget::hide();

    m_ocrThread = new OcrThread;
    connect(m_ocrThread, &OcrThread::workFinished, this, &OCRWidget::onOCRThreadFinished);
}

void OCRWidget::show()
{
    QWidget::show();
    showFullScreen();
    raise();
    activateWindow();
}

// QWidget::hide() is not virtual: a call through a QWidget pointer hides the overlay without the
// signal. Receivers of the signal find the overlay already hidden.
void OCRWidget::hide()
{
    QWidget::hide();
    emit hideSignal();
}

bool OCRWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Once a run has started the mouse no longer changes the selection or cancels; Escape still
    // works, as it arrives through keyPressEvent.
    if (watched != this || m_busy)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            cancelByUser();
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            // With a region already there, a click is never a plain one, so pressing beside the
            // region does not close the overlay.
            m_plainClick = OcrSelectionGeometry::isEmpty(m_selection);
            pressAt(mouse->pos());
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_pressed) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
            // A hand that shakes a little still clicks: with a drag distance of 10, a shift of (4,
            // 5) adds up to 9 and stays a click, (6, 4) makes 10 and ends it.
            if ((pos - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
                m_plainClick = false;
            moveTo(pos);
        }
        break;
    // Both kinds of release share this path; the first one clears m_pressed, so a second one for
    // the same press does nothing.
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        if (m_pressed && m_plainClick) {
            m_pressed = false;
            cancelByUser();
            return true;
        }
        if (m_pressed)
            finishDrag();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OCRWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelByUser();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OCRWidget::cancelByUser()
{
    if (m_busy)
        hide(); // as the busy card's cancel: the run ends unseen, then the overlay goes
    else
        onOCRCanceled();
}

void OCRWidget::setBackground(const QPixmap &picture)
{
    m_background = picture;
    // An opaque picture needs no compositor; the veil alone does.
    setAttribute(Qt::WA_TranslucentBackground, picture.isNull());
    update();
}

void OCRWidget::pressAt(const QPoint &point)
{
    m_pressed = true;
    m_toolBar->QWidget::hide();
    // m_pressPoint stays put for the whole drag while m_lastPoint follows the pointer; dragged()
    // is given both.
    m_pressPoint = m_lastPoint = point;
    m_dragMode = OcrSelectionGeometry::dragModeAt(m_selection, point, _RectMinSize);
    update();
}

void OCRWidget::moveTo(const QPoint &point)
{
    m_toolBar->QWidget::hide();
    // Must run before m_lastPoint is overwritten below, since it needs the previous position as
    // well as the new one.
    m_selection = OcrSelectionGeometry::dragged(m_selection, m_dragMode, m_pressPoint, m_lastPoint, point,
                                                _RectMinSize);
    m_handles = OcrSelectionGeometry::handles(m_selection, S(16));
    m_lastPoint = point;
    update();
}

void OCRWidget::finishDrag()
{
    m_pressed = false;
    m_dragMode = OcrSelectionGeometry::kNewMode;
    if (OcrSelectionGeometry::isLargeEnough(m_selection, _RectMinSize)) {
        m_toolBar->move(OcrSelectionGeometry::toolBarPosition(m_selection, m_toolBar->size(), height(), S(22)));
        m_toolBar->QWidget::show();
        m_toolBar->raise();
    } else {
        // A region that is too small is dropped whole, so the next press starts from nothing and
        // may again be a plain click that leaves.
        m_selection = QRect();
        m_handles = OcrSelectionGeometry::handles(m_selection, S(16));
        // One argument fills both places: a minimum of 40 reads 40x40.
        showMBoxTip(tr("识别区域不能小于%1x%1").arg(_RectMinSize));
    }
    update();
}

void OCRWidget::showMBoxTip(const QString &text)
{
    m_tip->setText(text);
    m_tip->move((width() - m_tip->width()) / 2, (height() - m_tip->height()) / 2 + S(50));
    m_tip->show();
    m_tip->raise();
}

void OCRWidget::onOCRStart()
{
    // Stays set for the rest of the overlay's life. From here on paintEvent draws the veil only,
    // without frame, handles or hint.
    m_busy = true;
    m_toolBar->QWidget::hide();
    update();
    emit startOCR(m_selection);
}

void OCRWidget::recvOCRPixmap(QPixmap pixmap)
{
    // A further picture is ignored once the thread has started, otherwise a second card and a
    // second run would begin.
    if (m_ocrThread->hasStarted())
        return;
    m_busyCard = new CustomWidget_2(this);
    m_busyCard->move((width() - m_busyCard->width()) / 2, (height() - m_busyCard->height()) / 2);
    connect(m_busyCard, &CustomWidget_2::cancelSignal, this, [this] { hide(); });
    m_busyCard->setTip(tr("正在识别"));
    m_busyCard->show();

    m_ocrThread->clearResultList();
    m_ocrThread->start(pixmap);
}

void OCRWidget::onOCRCanceled()
{
    hide();
    if (m_ocrThread->isRunning())
        return; // deleted when the run ends
    deleteLater();
}

void OCRWidget::onOCRThreadFinished()
{
    if (m_busyCard)
        m_busyCard->hide();
    // Hidden here means the run was cancelled: its lines are dropped, and the deletion that was
    // put off while the thread was running happens now.
    if (isHidden()) {
        deleteLater();
        return;
    }
    emit ocrResultSinal(m_ocrThread->resultList());
}

void OCRWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!m_background.isNull()) {
        painter.drawPixmap(rect(), m_background);
        // The selection is left clear of the veil: the region shows as it is.
        QRegion veiled(rect());
        if (!m_busy && !OcrSelectionGeometry::isEmpty(m_selection))
            veiled -= QRegion(m_selection);
        // The clip must be lifted again after the fill, or the frame and handles would be cut off
        // inside the region.
        painter.setClipRegion(veiled);
        painter.fillRect(rect(), kVeil);
        painter.setClipping(false);
    } else {
        painter.fillRect(rect(), kVeil);
    }
    if (m_busy)
        return;
    if (OcrSelectionGeometry::isEmpty(m_selection)) {
        QFont font = painter.font();
        font.setPixelSize(S(40));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, tr("请拖拽一个区域识别文字"));
        return;
    }
    paintSelection(painter);
}

void OCRWidget::paintSelection(QPainter &painter)
{
    // Without a picture the veil was painted over the region too, so it is erased to transparent
    // here. With a picture the clip in paintEvent has already kept it clear.
    if (m_background.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(m_selection, Qt::transparent);
    }
    // Leaves the Clear mode, in which the frame would erase pixels too.
    painter.setCompositionMode(QPainter::CompositionMode_Source);

    QPen pen(Palette::kAccent, S(2), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_selection);

    painter.setBrush(Palette::kAccent);
    for (const QRect &handle : m_handles)
        painter.drawRoundedRect(handle, handle.width() / 2.0, handle.width() / 2.0);
    // The grabbed handle is drawn a second time with a white outline. The range check keeps modes
    // that are no handle from being used as an index.
    if (m_dragMode >= 0 && m_dragMode < OcrSelectionGeometry::kHandleCount) {
        pen.setColor(Qt::white);
        painter.setPen(pen);
        const QRect &handle = m_handles[size_t(m_dragMode)];
        painter.drawRoundedRect(handle, handle.width() / 2.0, handle.width() / 2.0);
    }
}
