/*
 * Runs an export worker on a thread of its own and shows its progress in a centred panel. show()
 * starts the thread, whose started signal runs the worker; its progress moves the slider, and the
 * slider's valueChanged rewrites the texts and refits the panel. When the work is finished, the
 * cancel button becomes a close button. Cancelling, closing and destruction all go through
 * deleteThread, which stops and joins the thread before deleting the worker.
 */
#include "gallery/exportfilewidget.h"
#include "ui_exportfilewidget.h"

#include "app/logging.h"
#include "app/publicfunction.h"
#include "gallery/exportfileworker.h"
#include "gallery/folderopener.h"
#include "gallery/gallerytexts.h"
#include "widgets/fonts.h"
#include "widgets/palette.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QThread>

ExportFileWidget::ExportFileWidget(const QList<ExportPicture> &pictures, QString folderPath, QWidget *parent)
    : ExportFileWidget(new ExportFileWorker(folderPath, pictures), folderPath, parent)
{
}

// Takes ownership of the worker, which deleteThread deletes. The worker must have no parent,
// because Qt refuses to move an object with a parent to another thread.
ExportFileWidget::ExportFileWidget(ExportFileWorker *worker, QString folderPath, QWidget *parent)
    : QWidget(parent), ui(new Ui::ExportFile), m_worker(worker), m_folderPath(std::move(folderPath))
{
    ui->setupUi(this);
    setAutoFillBackground(true);
    QPalette transparent = palette();
    // Set for the inactive and disabled groups as well, so the background stays transparent when
    // the window loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        transparent.setBrush(group, QPalette::Window, QBrush(Qt::transparent));
    setPalette(transparent);
    // Has to come before resize(), which uses the folder label created there and the slider range
    // set there.
    initWidget();
    resize();

    m_thread = new QThread(this);
    // The worker emits from its own thread; queued delivery runs the slot in the thread of the
    // widgets.
    connect(m_worker, &ExportFileWorker::progressChanged, ui->horizontalSlider, &QSlider::setValue,
            Qt::QueuedConnection);
    connect(ui->horizontalSlider, &QSlider::valueChanged, this, &ExportFileWidget::onValueChanged);
    connect(m_worker, &ExportFileWorker::workFinished, this, &ExportFileWidget::onExportFileWorkerFinished,
            Qt::QueuedConnection);
    // The receiver's thread is looked up when the signal is emitted, so after the move below
    // startWorker runs in m_thread even though the connection is made first.
    connect(m_thread, &QThread::started, m_worker, &ExportFileWorker::startWorker);
    connect(ui->pClose, &QPushButton::clicked, this, &ExportFileWidget::closeWindow);
    connect(ui->pCancel, &QPushButton::clicked, this, &ExportFileWidget::onCancelBtnClicked);
    connect(ui->pOpenFileDir, &QPushButton::clicked, this, &ExportFileWidget::onOpenFileDirBtnClicked);
    m_worker->moveToThread(m_thread);
}

ExportFileWidget::~ExportFileWidget()
{
    // Destroyed with the main window while writing: the thread must be joined
    // before the pictures it reads go away.
    deleteThread();
    delete ui;
}

void ExportFileWidget::initWidget()
{
    ui->label_title->setText(tr("保存图片"));
    ui->pCancel->setText(tr("取消导出"));
    ui->pOpenFileDir->setText(tr("打开文件夹"));
    ui->pOpenFileDir->hide();
    // The slider value is the number of pictures done. Without pictures the range is 0 to 0, and
    // onValueChanged takes its finished branch at once.
    ui->horizontalSlider->setRange(0, m_worker ? m_worker->pictureCount() : 0);
    ui->horizontalSlider->setValue(0);
    ui->label_text->setWordWrap(true);
    // Not part of the form: it is inserted right below label_text with the same style and stays
    // hidden until showFolderLine fills it.
    m_folderLabel = new QLabel(ui->frame);
    m_folderLabel->setObjectName("label_folder");
    m_folderLabel->setStyleSheet(ui->label_text->styleSheet());
    m_folderLabel->setWordWrap(true);
    m_folderLabel->hide();
    ui->verticalLayout_4->insertWidget(ui->verticalLayout_4->indexOf(ui->label_text) + 1, m_folderLabel);
}

void ExportFileWidget::resize()
{
    ui->verticalLayout_3->setContentsMargins(S(34), S(16), S(16), S(28));
    ui->frame->setFixedSize(S(496), S(276)); // grown by fitFrame() when the text needs it
    for (QWidget *w : {ui->label_icon, ui->label_null, ui->label_null_2})
        w->setFixedSize(S(58), S(58));
    ui->horizontalSlider->setFixedSize(S(324), S(14));
    ui->pCancel->setFixedSize(S(100), S(42));
    ui->pOpenFileDir->setFixedSize(S(100), S(42));
    ui->pClose->setFixedSize(S(18), S(18));
    ui->label_title->setFont(pixelFont(ui->label_title->font(), S(20), 72));
    ui->label_progress->setFont(pixelFont(ui->label_progress->font(), S(22), 72));
    // Kept whole when the folder line below the text takes room from the column.
    ui->label_progress->setMinimumHeight(QFontMetrics(ui->label_progress->font()).height());
    ui->label_text->setFont(pixelFont(ui->label_text->font(), S(14)));
    m_folderLabel->setFont(ui->label_text->font());
    ui->pCancel->setFont(pixelFont(ui->pCancel->font(), S(16)));
    ui->pOpenFileDir->setFont(pixelFont(ui->pOpenFileDir->font(), S(16)));
    ui->horizontalLayout->setSpacing(S(32));
    ui->horizontalLayout_2->setSpacing(S(32));
    ui->horizontalLayout_3->setSpacing(S(32));
    ui->horizontalLayout_4->setSpacing(S(20));
    ui->verticalLayout_4->setContentsMargins(0, S(20), 0, 0);
    ui->verticalLayout_4->setSpacing(S(10));
    // The border width loses its fraction: a scaling of 1.5 gives 1px.
    const QString buttonStyle = QString("QPushButton{border: %1px solid " ZOVOZ_CSS_BORDER ";color: " ZOVOZ_CSS_TEXT ";"
                                        "background: white;border-radius: %2px;}")
                                    .arg(int(PublicFunction::getScaling()))
                                    .arg(S(4));
    ui->pCancel->setStyleSheet(buttonStyle);
    ui->pOpenFileDir->setStyleSheet(buttonStyle);
    ui->frame->setStyleSheet(QString("#frame{border: none;background: white;border-radius: %1px;}").arg(S(12)));
    // Recomputes the texts, the slider style and the panel height, which depend on the sizes and
    // fonts set above.
    onValueChanged(ui->horizontalSlider->value());
}

void ExportFileWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ui->frame->move((width() - ui->frame->width()) / 2, (height() - ui->frame->height()) / 2);
}

// Hides QWidget::show(), which is not virtual: showing the dialog through a QWidget pointer or
// setVisible() does not start the export.
void ExportFileWidget::show()
{
    QWidget::show();
    raise();
    // Comes back in onExportFileWorkerFinished, so a running export can be left by cancelling but
    // not by closing.
    ui->pClose->hide();
    if (m_thread)
        m_thread->start();
}

// The thread's event loop can go on after the work is done, so a running thread alone does not
// mean a running export.
bool ExportFileWidget::isExportRunning() const { return m_thread && m_thread->isRunning() && !m_finished; }

void ExportFileWidget::applySliderStyle(int value)
{
    // At 0 the filled part is fully transparent; from 1 on it takes the accent colour.
    const QColor fill = value > 0 ? Palette::kAccent : QColor(0, 0, 0, 0);
    // Successive arg() calls fill the lowest remaining number, wherever it occurs, so their order
    // must follow %1 to %8; the S(3) margin goes to all four places of %3.
    const QString style =
        QString("QSlider{ border-radius: %1px; background: rgb(199,226,254);  margin: 0 0 0 0; }"
                "          QSlider::groove:horizontal{ border: 1px solid transparent; height: %2px; }"
                "          QSlider::add-page:horizontal{background: transparent; margin-left: %3px; margin-right: %3px; }"
                "          QSlider::sub-page:horizontal{ background-color: rgba(%4,%5,%6,%7); border-radius: %8px; "
                "margin-left: %3px; margin-right: %3px; }"
                "          QSlider::handle:horizontal{ background-color: transparent; width: 0px;          }")
            .arg(S(7))
            .arg(S(8))
            .arg(S(3))
            .arg(fill.red())
            .arg(fill.green())
            .arg(fill.blue())
            .arg(fill.alpha())
            .arg(S(5));
    ui->horizontalSlider->setStyleSheet(style);
}

void ExportFileWidget::onValueChanged(int value)
{
    const int total = ui->horizontalSlider->maximum();
    applySliderStyle(value);
    if (value < total) {
        // With value pictures done, the one in progress is value + 1: at 2 of 5 the third file is
        // named.
        m_shownName = ExportFileWorker::fileNameFor(m_folderPath, value + 1);
        ui->label_text->setText(GalleryTexts::exportingText(value + 1, total, m_shownName));
    } else {
        // Only pictures that really reached the disk are counted as exported.
        const int written = m_worker ? m_worker->writtenCount() : total;
        const int failed = m_worker ? m_worker->failedCount() : 0;
        QString text = GalleryTexts::exportFinishedText(written);
        if (failed > 0)
            text += "\n" + GalleryTexts::exportFailedText(failed);
        ui->label_text->setText(text);
        showFolderLine();
    }
    ui->label_progress->setText(GalleryTexts::percentText(value, total));
    fitFrame();
}

// What the text column has: the panel less its margins, the indent and the spacing.
int ExportFileWidget::textWidth() const { return S(496) - S(34) - S(16) - S(58) - S(32); }

// Where the pictures went, shortened in the middle when the path is long.
void ExportFileWidget::showFolderLine(const QString &extra)
{
    const QFontMetrics metrics(m_folderLabel->font());
    // The wording around the path is measured with an empty path and taken off the 356 design
    // pixels of textWidth(), so path and wording share one line.
    const int room = textWidth() - metrics.horizontalAdvance(GalleryTexts::exportFolderText(QString()));
    QString text = GalleryTexts::exportFolderText(metrics.elidedText(m_folderPath, Qt::ElideMiddle, room));
    if (!extra.isEmpty())
        text += "\n" + extra;
    m_folderLabel->setText(text);
    m_folderLabel->setToolTip(m_folderPath);
    m_folderLabel->show();
}

void ExportFileWidget::fitFrame()
{
    // A wrapped label needs its height for the column width as a minimum, or the layout could
    // squeeze it. isHidden() is true for a label hidden on purpose, not for one that merely waits
    // for the dialog to be shown.
    for (QLabel *label : {ui->label_text, m_folderLabel})
        label->setMinimumHeight(label->isHidden() ? 0 : label->heightForWidth(textWidth()));
    // Makes the layout take in the new minimum heights before its total is read.
    ui->frame->layout()->activate();
    const int needed = ui->frame->layout()->totalMinimumSize().height();
    ui->frame->setFixedHeight(qMax(S(276), needed));
    // Centred again here, because a change in the panel's height alone sends this widget no resize
    // event.
    ui->frame->move((width() - ui->frame->width()) / 2, (height() - ui->frame->height()) / 2);
}

void ExportFileWidget::onExportFileWorkerFinished()
{
    m_finished = true;
    // Passes on the keys of the written pictures while the worker still exists; closing deletes
    // it.
    if (m_worker)
        emit picturesWritten(m_worker->writtenKeys());
    ui->pCancel->setText(tr("关闭"));
    ui->pOpenFileDir->setVisible(true);
    ui->pClose->show();
    // Without this the button now labelled as close would still run the cancel slot and remove the
    // exported folder.
    disconnect(ui->pCancel, &QPushButton::clicked, this, &ExportFileWidget::onCancelBtnClicked);
    connect(ui->pCancel, &QPushButton::clicked, this, &ExportFileWidget::closeWindow);
}

void ExportFileWidget::onCancelBtnClicked()
{
    // Read first, because deleteThread deletes the worker.
    const QString folder = m_worker ? m_worker->folderPath() : m_folderPath;
    // The thread must have ended before the folder is removed, or the worker could still be
    // writing into it.
    deleteThread();
    QDir dir(folder);
    // An empty path makes QDir stand for the current directory, which must not be removed.
    // Otherwise the folder goes with its whole content, not just the files written by this export.
    if (!folder.isEmpty() && dir.exists())
        dir.removeRecursively();
    deleteLater();
}

QString ExportFileWidget::openerScriptPath()
{
    return QString("%1/openXdgOpen.sh").arg(QCoreApplication::applicationDirPath());
}

// The folder goes to the script as an argument of its own; no shell ever parses it.
// The dialog stays until the file manager is known to have started: without one,
// it tells the teacher so and keeps showing where the pictures are.
void ExportFileWidget::onOpenFileDirBtnClicked()
{
    // Created at the first click and reused by later attempts; as a child it goes away with the
    // dialog.
    if (!m_opener) {
        m_opener = new FolderOpener(openerScriptPath(), this);
        connect(m_opener, &FolderOpener::finished, this, &ExportFileWidget::onFolderOpened);
    }
    // Stays disabled until onFolderOpened reports back, so a second click cannot start another
    // attempt meanwhile.
    ui->pOpenFileDir->setEnabled(false);
    m_opener->open(m_folderPath);
}

void ExportFileWidget::onFolderOpened(bool opened)
{
    if (opened) {
        closeWindow();
        return;
    }
    // Allows another attempt after a failure, with the notice placed below the folder line.
    ui->pOpenFileDir->setEnabled(true);
    showFolderLine(GalleryTexts::noFileManagerText());
    fitFrame();
}

// Unlike cancelling, this leaves the folder and its pictures in place.
void ExportFileWidget::closeWindow()
{
    deleteThread();
    // Deferred, since this runs inside a signal from a child button or from the opener.
    deleteLater();
}

void ExportFileWidget::deleteThread()
{
    // Makes a second call do nothing: closeWindow and onCancelBtnClicked come here first, the
    // destructor again later.
    if (!m_thread && !m_worker)
        return;
    qCDebug(lcGallery, "---------delete thread");
    if (m_worker) {
        // From here on no new progress or finish signal is passed to the dialog being taken down.
        disconnect(m_worker, &ExportFileWorker::progressChanged, ui->horizontalSlider, &QSlider::setValue);
        disconnect(m_worker, &ExportFileWorker::workFinished, this, &ExportFileWidget::onExportFileWorkerFinished);
    }
    qCDebug(lcGallery, "---------delete thread-1");
    if (m_thread && m_thread->isRunning()) {
        // Called directly from this thread, because a queued call would wait until startWorker had
        // returned.
        if (m_worker)
            m_worker->stop();
        // quit() ends the event loop, which gets its turn after startWorker returns, so stop() has
        // to come first. wait() then blocks the caller until the thread has ended.
        m_thread->quit();
        m_thread->wait();
    }
    // The thread has ended, so nothing runs the worker any more: delete both now
    // rather than posting events to a thread that will never process them.
    delete m_worker;
    // Other methods test this pointer for null and fall back on m_folderPath or the slider's
    // total.
    m_worker = nullptr;
    delete m_thread;
    m_thread = nullptr;
    qCDebug(lcGallery, "---------delete thread-2");
    qCDebug(lcGallery, "---------delete thread-3");
}
