// Hand-off to text recognition: the selection overlay, the grabbed region and the
// result window.
#include "mainwindow/mainwidget.h"

#include "ocr/ocrresultwidget.h"
#include "ocr/ocrwidget.h"

void MainWidget::showOCRWidget()
{
    hideMenu(nullptr);
    setToolBarVisable(false);
    auto *overlay = new OCRWidget(nullptr);
    connect(overlay, &OCRWidget::hideSignal, this, [this] { setToolBarVisable(true); });
    connect(overlay, &OCRWidget::ocrResultSinal, this, &MainWidget::onOcrResult);
    connect(overlay, &OCRWidget::startOCR, this, &MainWidget::onStartOCR);
    connect(this, &MainWidget::sendOCRPixmap, overlay, &OCRWidget::recvOCRPixmap);
    overlay->show();
}

void MainWidget::onStartOCR(QRect rect)
{
    emit sendOCRPixmap(grab(rect));
}

void MainWidget::onOcrResult(QStringList wordList)
{
    setToolBarVisable(true);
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
    if (QObject *result = sender())
        result->deleteLater();
    showOCRWidget();
}
