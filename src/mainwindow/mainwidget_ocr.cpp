// Hand-off to text recognition: the selection overlay, the grabbed region and the
// result window.
#include "mainwindow/mainwidget.h"

#include "ocr/ocrresultwidget.h"
#include "ocr/ocrwidget.h"

#include <QLabel>

void MainWidget::showOCRWidget()
{
    hideMenu(nullptr);
    setToolBarVisable(false);
    m_freezeBadge->hide();
    // The picture the teacher chooses from is the one recognised: the overlay shows
    // this grab under its veil and the region is cut from it.
    m_ocrGrab = grab();
    auto *overlay = new OCRWidget(nullptr);
    overlay->setBackground(m_ocrGrab);
    m_ocrOverlay = overlay;
    connect(overlay, &OCRWidget::hideSignal, this, [this] {
        setToolBarVisable(true);
        m_ocrOverlay = nullptr;
        m_ocrGrab = QPixmap();
        updateFreezeBadge();
    });
    connect(overlay, &OCRWidget::ocrResultSinal, this, &MainWidget::onOcrResult);
    connect(overlay, &OCRWidget::startOCR, this, &MainWidget::onStartOCR);
    connect(this, &MainWidget::sendOCRPixmap, overlay, &OCRWidget::recvOCRPixmap);
    overlay->show();
}

void MainWidget::onStartOCR(QRect rect)
{
    emit sendOCRPixmap(m_ocrGrab.isNull() ? grab(rect) : m_ocrGrab.copy(rect));
}

void MainWidget::onOcrResult(QStringList wordList)
{
    setToolBarVisable(true);
    m_ocrOverlay = nullptr;
    m_ocrGrab = QPixmap();
    if (QObject *overlay = sender())
        overlay->deleteLater();
    auto *result = new OCRResultWidget(wordList, this);
    result->setGeometry(0, 0, width(), height());
    connect(result, &OCRResultWidget::redoSignal, this, &MainWidget::onRedoOCR);
    connect(result, &OCRResultWidget::showMinimizeSignal, this, [this] { showMinimized(); });
    result->show();
    result->raise();
}

void MainWidget::onRedoOCR()
{
    // Hidden at once: the next overlay's picture of the window must not show it.
    if (auto *result = qobject_cast<QWidget *>(sender()))
        result->hide();
    if (QObject *result = sender())
        result->deleteLater();
    showOCRWidget();
}
