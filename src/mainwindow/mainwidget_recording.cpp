// Recording the page: the button, Ctrl+R, the running time on the page, the notices,
// and stopping when the program quits, the view is left or the camera is lost.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/publicfunction.h"
#include "canvas/graphicsview.h"
#include "mainwindow/statuspicture.h"
#include "recording/recorder.h"
#include "recording/recordingindicator.h"
#include "recording/recordingnotice.h"

#include <QPainter>
#include <QShortcut>

namespace {
// Completing the file takes the frames still queued (a fraction of a second); a
// disk that hangs must not keep the program from quitting.
constexpr int kQuitWaitMs = 10000;
} // namespace

void MainWidget::setUpRecording()
{
    m_recorder = new Recorder(this);
    m_recorder->setPageRenderer([this](const QSize &size) { return renderPageForRecording(size); });
    m_recordingIndicator = new RecordingIndicator(this);
    m_recordingIndicator->hide();
    m_recordingNotice = new RecordingNotice(this);

    connect(ui->toolBarMidRight, &MainToolBar_MidRight::action_record, this, &MainWidget::toggleRecording);
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(shortcut, &QShortcut::activated, this, &MainWidget::toggleRecording);
    connect(m_recorder, &Recorder::recordingChanged, this, &MainWidget::onRecordingChanged);
    connect(m_recorder, &Recorder::elapsedChanged, m_recordingIndicator, &RecordingIndicator::setSeconds);
    connect(m_recorder, &Recorder::notice, this, [this](const QString &text, const QString &folder) {
        m_recordingNotice->showMessage(text, folder);
        placeRecordingWidgets();
    });

    // Every repaint of the live page means the next recorded frame renders it anew;
    // without one the last picture is repeated.
    ui->label_display->installEventFilter(this);
    ui->label_display->view()->viewport()->installEventFilter(this);
}

void MainWidget::notePageRepaint(QObject *painted)
{
    if (m_renderingForRecording || !m_recorder)
        return;
    if (painted == ui->label_display || painted == ui->label_display->view()->viewport())
        m_recorder->markPageChanged();
}

void MainWidget::toggleRecording()
{
    hideMenu(nullptr);
    m_recorder->toggle(size());
    ui->toolBarMidRight->setRecording(m_recorder->isRecording());
}

void MainWidget::onRecordingChanged(bool recording)
{
    ui->toolBarMidRight->setRecording(recording);
    m_recordingIndicator->setSeconds(0);
    m_recordingIndicator->setVisible(recording);
    if (recording)
        m_recordingIndicator->raise();
}

void MainWidget::placeRecordingWidgets()
{
    if (!m_recordingIndicator)
        return;
    m_recordingIndicator->resize();
    m_recordingNotice->resize();
    const int top = S(16);
    m_recordingIndicator->move((width() - m_recordingIndicator->width()) / 2, top);
    m_recordingNotice->move((width() - m_recordingNotice->width()) / 2,
                            top + m_recordingIndicator->height() + S(12));
    m_recordingNotice->raise();
}

QImage MainWidget::renderPageForRecording(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(StatusPicture::background());
    QWidget *page = ui->stackedWidget->currentWidget();
    if (!page || page->width() <= 0 || page->height() <= 0)
        return image;
    m_renderingForRecording = true;
    {
        QPainter painter(&image);
        painter.scale(size.width() / double(page->width()), size.height() / double(page->height()));
        page->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        if (m_contrastView->isVisible())
            m_contrastView->QWidget::render(&painter, m_contrastView->mapTo(this, QPoint()) - page->mapTo(this, QPoint()),
                                   QRegion(), QWidget::DrawChildren);
    }
    m_renderingForRecording = false;
    // Only the live page reports its repaints; the comparison page is rendered anew
    // for every frame.
    if (!onLivePage())
        m_recorder->markPageChanged();
    return image;
}

void MainWidget::stopRecordingWhenCameraLost()
{
    if (m_recorder)
        m_recorder->stop(Recorder::StopReason::CameraLost);
}

void MainWidget::stopRecordingForQuit()
{
    if (m_recorder)
        m_recorder->stopAndWait(Recorder::StopReason::Quit, kQuitWaitMs);
}

void MainWidget::stopRecordingForLeaving()
{
    if (m_recorder)
        m_recorder->stop(Recorder::StopReason::LeftView);
}
