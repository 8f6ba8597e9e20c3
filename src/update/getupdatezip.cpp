/*
 * Carries one update from download to installation behind a frameless dialog and reports the
 * result through exec. onBtnUpdateClicked prepares a folder, fetches the archive, verifies its
 * signature and starts the helper; both downloads block in nested event loops, while the helper's
 * end arrives later in onInstallFinished. Since clicks and closing are handled inside those loops,
 * m_started, m_closed and m_refused record what happened and are tested after them. Failures
 * remove the download and show a message, and m_loop, which exec runs, ends on a button, on
 * closing or on success.
 */
#include "update/getupdatezip.h"

#include "app/deployconfig.h"
#include "app/logging.h"
#include "app/publicfunction.h"
#include "app/usersettings.h"
#include "update/updatecheck.h"
#include "update/signatureverifier.h"
#include "update/updateprogress.h"
#include "update/updaterefusal.h"
#include "widgets/fonts.h"
#include "widgets/palette.h"
#include "ui_getupdatezip.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {

void setPixelFont(QWidget *widget, int pixelSize, int weight = -1)
{
    widget->setFont(pixelFont(widget->font(), pixelSize, weight));
}

} // namespace

GetUpdateZip::GetUpdateZip(const QString &title, const QString &downloadAddress, QWidget *parent)
    : QWidget(parent), ui(new Ui::GetUpdateZip), m_downloadAddress(downloadAddress)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->label_version->setText(title);
    initWidget();
    resizeWidget();
}

// Taking the process's parent away keeps this object's destruction from deleting it, as a QProcess
// being destroyed kills its child.
GetUpdateZip::~GetUpdateZip()
{
    // An install the administrator is approving or running goes on without us.
    if (m_install && m_install->state() != QProcess::NotRunning)
        m_install->setParent(nullptr);
    delete ui;
}

// Leaves only the choice between updating and cancelling. The restart button appears in
// showFailure, where it merely ends exec with the result still 0.
void GetUpdateZip::initWidget()
{
    ui->label_slider->hide();
    ui->label_downloadTip->hide();
    ui->label_progress->hide();
    ui->label_finishTip->hide();
    ui->pushButton_restart->hide();
    connect(ui->pushButton_cancel, &QPushButton::clicked, this, &GetUpdateZip::onBtnCancelClicked);
    connect(ui->pushButton_update, &QPushButton::clicked, this, &GetUpdateZip::onBtnUpdateClicked);
    connect(ui->pushButton_restart, &QPushButton::clicked, &m_loop, &QEventLoop::quit);
}

void GetUpdateZip::resizeWidget()
{
    setFixedSize(S(584), S(473));
    ui->verticalLayout->setContentsMargins(0, S(65), 0, S(30));
    ui->verticalLayout->setSpacing(S(10));
    ui->horizontalLayout->setContentsMargins(S(20), S(16), S(16), 0);
    ui->horizontalLayout->setSpacing(S(16));
    ui->horizontalLayout_2->setContentsMargins(S(40), S(37), 0, 0);
    ui->horizontalLayout_3->setSpacing(S(20));
    if (!ui->pushButton_restart->isVisible())
        ui->horizontalLayout_4->setContentsMargins(0, 0, 0, S(12));
    ui->label_logo->setFixedSize(S(32), S(32));
    ui->label_slider->setFixedSize(S(424), S(14));
    const QString buttonStyle =
        QStringLiteral("QPushButton{ background: " ZOVOZ_CSS_ACCENT "; color: white; border-radius: %1px;}")
            .arg(S(4));
    // The casts give the list one element type, which the loop needs in order to deduce it.
    for (QPushButton *button : {static_cast<QPushButton *>(ui->pushButton_update),
                                static_cast<QPushButton *>(ui->pushButton_cancel),
                                static_cast<QPushButton *>(ui->pushButton_restart)}) {
        button->setFixedSize(S(96), S(38));
        setPixelFont(button, S(14));
        button->setStyleSheet(buttonStyle);
    }
    setPixelFont(ui->label_appName, S(16));
    setPixelFont(ui->label_version, S(32), 75);
    setPixelFont(ui->label_downloadTip, S(14));
    setPixelFont(ui->label_progress, S(22));
    setPixelFont(ui->label_finishTip, S(18));
}

void GetUpdateZip::show()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        move((geometry.width() - width()) / 2, (geometry.height() - height()) / 2);
    }
    QWidget::show();
}

// Returns 1 only when onInstallFinished saw a finished installation; cancelling, closing and an
// acknowledged failure all leave 0.
int GetUpdateZip::exec()
{
    m_result = 0;
    m_loop.exec();
    return m_result;
}

QString GetUpdateZip::programDirectory() const
{
    // An empty m_programDirectory stands for the folder the running program is in.
    return m_programDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : m_programDirectory;
}

void GetUpdateZip::showDownloading()
{
    ui->pushButton_update->hide();
    ui->pushButton_cancel->hide();
    ui->label_slider->show();
    ui->label_downloadTip->show();
    ui->label_progress->show();
}

// Starts without a click and hides both buttons at once, so there is nothing to cancel with during
// the second of waiting. The timer is bound to this object and is dropped if the dialog is
// destroyed first.
void GetUpdateZip::installAuto()
{
    showDownloading();
    QTimer::singleShot(1000, this, &GetUpdateZip::onBtnUpdateClicked);
}

void GetUpdateZip::onBtnUpdateClicked()
{
    // One attempt per dialog; a closed dialog no longer installs anything.
    if (m_started || m_closed)
        return;
    // Set before the nested loops below, in which a second click or the timer of installAuto could
    // otherwise start another attempt.
    m_started = true;
    showDownloading();
    m_complete = false;
    m_refused = false;
    // One limit for the archive and the signature together: if it is 600 s and the archive takes
    // 590, the signature has 10 left.
    m_deadline = QDeadlineTimer(DeployConfig::updateDownloadTimeoutMs());
    if (!prepareDownload())
        return failDownload();
    downloadFile();
    // The window can be closed while verifyArchive fetches the signature, hence the second look at
    // m_closed. On success the folder is left alone, because the helper still has to read from it;
    // onInstallFinished clears it.
    if (m_complete && !m_closed && verifyArchive() && !m_closed) {
        startInstall();
        return;
    }
    failDownload();
}

// Whatever is left of a failed or refused download is of no use to anyone.
void GetUpdateZip::failDownload()
{
    discardDownload();
    showFailure(tr("下载失败"));
}

// The approval the desktop could not get (dismissed, refused, no agent, no pkexec)
// is asked for again tomorrow, not at every start of today.
void GetUpdateZip::failInstall(InstallCommand::Outcome outcome)
{
    discardDownload();
    if (outcome == InstallCommand::Outcome::ApprovalMissing) {
        UpdateRefusal::remember(UserSettings::ensureFile(), m_offeredVersion, QDate::currentDate());
        showFailure(tr("需要管理员授权"));
    } else {
        showFailure(tr("安装失败"));
    }
}

QString GetUpdateZip::downloadRoot()
{
    return InstallCommand::downloadRoot();
}

bool GetUpdateZip::needsAdministrator(const QString &programDirectory)
{
    // Asks the system itself, so ownership, groups and read-only mounts all count. A folder that
    // does not exist also answers true.
    return ::access(QFile::encodeName(programDirectory).constData(), W_OK) != 0;
}

// A private folder (mode 0700) per attempt. Folders of earlier attempts that were
// cut short (the program was killed, or the install removed only the archive) are
// cleared first: only one copy of the program runs per user.
bool GetUpdateZip::prepareDownload()
{
    // Checked before anything on disk is touched, so a refused address leaves no folder behind.
    if (!UpdateCheck::downloadAddressAllowed(m_downloadAddress)) {
        qCWarning(lcUpdate) << "update refused: the download address is not https" << m_downloadAddress;
        return false;
    }
    const QString root = downloadRoot();
    QDir rootDir(root);
    // Must come before the new folder is made, which lies under the same root.
    InstallCommand::removeStaleDownloads(root);
    if (!QDir().mkpath(root))
        return false;
    // QTemporaryDir replaces the X's to get a name not yet in use, and removes the folder when the
    // object is destroyed.
    m_downloadFolder = std::make_unique<QTemporaryDir>(rootDir.filePath(QStringLiteral("update-XXXXXX")));
    if (!m_downloadFolder->isValid()) {
        qCWarning(lcUpdate) << "update: no download folder in" << root;
        return false;
    }
    m_archivePath = InstallCommand::archivePath(m_downloadFolder->path(), QDateTime::currentDateTime(),
                                                m_downloadAddress);
    m_signaturePath = m_archivePath + QStringLiteral(".sig");
    // The open below uses NewOnly, which fails instead of overwriting an existing file, and the
    // permissions are narrowed to the owner before the first byte is written.
    m_archive.setFileName(m_archivePath);
    // Unbuffered, so that a full disk shows at the write that failed.
    if (!m_archive.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)
        || !m_archive.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        qCWarning(lcUpdate) << "update: cannot write" << m_archivePath << m_archive.errorString();
        return false;
    }
    m_archiveBytes = 0;
    // Read once per attempt, so the announced size and the bytes received are held to the same
    // limit.
    m_maxArchiveBytes = DeployConfig::updateMaxArchiveBytes();
    return true;
}

// Can be called at any stage: closing a file that was never opened does nothing, and a folder not
// yet made is skipped. The file is closed before its folder goes.
void GetUpdateZip::discardDownload()
{
    m_archive.close();
    if (m_downloadFolder)
        m_downloadFolder->remove();
    m_downloadFolder.reset();
}

void GetUpdateZip::onBtnCancelClicked()
{
    // m_result is still 0, so exec reports that nothing was installed.
    m_loop.quit();
}

void GetUpdateZip::showFailure(const QString &text)
{
    ui->label_finishTip->setText(text);
    ui->label_finishTip->setStyleSheet(QStringLiteral("QLabel{color:red;}"));
    ui->pushButton_restart->setText(tr("确定"));
    auto *timer = new QTimer(this);
    // A QTimer repeats by default, so it is stopped and deleted on its first tick. The message and
    // button text are set at once, but the progress widgets give way to them only after 200 ms.
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->stop();
        timer->deleteLater();
        ui->label_slider->hide();
        ui->label_downloadTip->hide();
        ui->label_progress->hide();
        ui->label_finishTip->show();
        ui->pushButton_restart->show();
        ui->horizontalLayout_4->setContentsMargins(0, 0, 0, S(12));
    });
    timer->start(200);
}

// A server that stops sending, or sends a byte now and then, must not hold the
// dialog for ever: a compulsory update shows no button to leave it.
QNetworkRequest GetUpdateZip::limitedRequest(const QString &address) const
{
    QNetworkRequest request{QUrl(address)};
    // Counts only the time without any traffic, so a slow trickle keeps resetting it; the overall
    // timers built from m_deadline end that case.
    request.setTransferTimeout(DeployConfig::updateStallTimeoutMs());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(UpdateCheck::kMaxRedirects);
    return request;
}

// Qt follows a redirect only as safe as the address it came from (never https to
// http), at most kMaxRedirects of them; each target must also be one a release
// may come from, or the reply ends.
void GetUpdateZip::checkRedirects(QNetworkReply *reply, const std::function<void()> &refuse)
{
    // Shared with the lambda, which outlives this function. It moves on with each hop, so every
    // target is judged against the address that led to it and not against the first one.
    auto from = std::make_shared<QUrl>(reply->url());
    connect(reply, &QNetworkReply::redirected, this, [from, refuse](const QUrl &target) {
        // Judged before the stored address moves on. The target is then resolved against the old
        // address, so that a relative one still gives the next hop a full address to compare with.
        const bool allowed = UpdateCheck::redirectAllowed(*from, target);
        *from = from->resolved(target);
        if (allowed)
            return;
        qCWarning(lcUpdate) << "update download refused: redirect to" << target;
        refuse();
    });
}

static bool answeredOk(const QNetworkReply *reply)
{
    // Before any status has arrived the attribute is invalid and converts to 0, which counts as
    // not OK; so does a partial answer (206).
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

void GetUpdateZip::refuseDownload(const char *reason)
{
    if (!m_refused)
        qCWarning(lcUpdate) << "update download refused:" << reason;
    // Set before the abort, which emits finished while still inside this call; code that runs from
    // there must already see the refusal. Only the first reason is logged.
    m_refused = true;
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void GetUpdateZip::downloadFile()
{
    QEventLoop loop;
    auto manager = std::make_unique<QNetworkAccessManager>();
    connect(manager.get(), &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    connect(this, &GetUpdateZip::windowClosed, &loop, &QEventLoop::quit);
    // The reply's signals need a running event loop, so the connections made after this line miss
    // nothing.
    m_reply = manager->get(limitedRequest(m_downloadAddress));
    qCDebug(lcUpdate) << "support openssl:" << QSslSocket::supportsSsl();
    connect(m_reply, &QNetworkReply::readyRead, this, &GetUpdateZip::readReplyData,
            Qt::DirectConnection);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &GetUpdateZip::onDownloadProgress,
            Qt::DirectConnection);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // Stops an oversized archive before its body is fetched. A missing length reads as 0 and
        // passes here, which leaves the limit to readReplyData.
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > m_maxArchiveBytes)
            refuseDownload("the announced size is above Update/maxArchiveBytes");
    });
    checkRedirects(m_reply, [this] { refuseDownload("redirect to an address that is not allowed"); });
    QTimer overall;
    overall.setSingleShot(true);
    connect(&overall, &QTimer::timeout, this, [this] { refuseDownload("Update/downloadTimeoutMs passed"); });
    // With the deadline already past this is 0, and the timer fires as soon as the loop runs.
    overall.start(int(qMax<qint64>(0, m_deadline.remainingTime())));
    // A loop entered after windowClosed was emitted would not be ended by it, so the flag is asked
    // as well.
    if (!m_closed)
        loop.exec();
    // Still running here means the window was closed during the transfer.
    if (m_reply->isRunning() && !m_refused)
        m_reply->abort();
    // Only a transfer that ended without error, without a refusal and with the
    // release itself (not a redirect's or an error page's body) counts.
    const bool endedCleanly = m_reply->isFinished() && m_reply->error() == QNetworkReply::NoError && !m_refused
                              && answeredOk(m_reply);
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // -1 tells downloadComplete that no length was announced, which is different from an announced
    // 0.
    m_complete = UpdateProgress::downloadComplete(m_archiveBytes, announced.isValid() ? announced.toLongLong() : -1,
                                                  endedCleanly);
    // Disconnected first, so that the abort calls none of this object's handlers. The manager owns
    // the reply and is destroyed on return, so the pointer is cleared as well.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply = nullptr;
    m_archive.close();
}

void GetUpdateZip::readReplyData()
{
    if (!m_reply || m_refused)
        return;
    // Read before the status is checked, so the body of a redirect or an error page is drained and
    // dropped and never reaches the archive.
    const QByteArray data = m_reply->readAll();
    if (!answeredOk(m_reply))
        return;
    // Tested before writing, so the file never grows past the limit: with a limit of 100 and 90
    // written, a block of 20 is refused whole.
    if (m_archiveBytes + data.size() > m_maxArchiveBytes)
        return refuseDownload("the archive is larger than Update/maxArchiveBytes");
    if (m_archive.write(data) != data.size()) {
        qCWarning(lcUpdate) << "update: writing the archive failed:" << m_archive.errorString();
        return refuseDownload("the archive could not be written");
    }
    // Counts only bytes that were fully written; downloadFile later compares this sum with the
    // announced length.
    m_archiveBytes += data.size();
}

void GetUpdateZip::onDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    // Qt passes -1 for an unknown total, so only a known one can be exceeded.
    if (bytesTotal > 0 && bytesReceived > bytesTotal)
        return refuseDownload("more bytes than announced");
    ui->label_slider->mSizeChanged(bytesReceived, bytesTotal);
    const QString percent = UpdateProgress::percentText(bytesReceived, bytesTotal);
    // Without a text for the new figures the label keeps its last one.
    if (!percent.isEmpty())
        ui->label_progress->setText(percent);
}

// The detached signature lives beside the archive, under the same address plus ".sig".
QByteArray GetUpdateZip::downloadSignature()
{
    // Works like downloadFile, but collects the body in memory. The handlers below capture locals
    // by reference, so none of them may run once this function has returned.
    QEventLoop loop;
    auto manager = std::make_unique<QNetworkAccessManager>();
    connect(manager.get(), &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    connect(this, &GetUpdateZip::windowClosed, &loop, &QEventLoop::quit);
    QNetworkReply *reply = manager->get(limitedRequest(m_downloadAddress + QStringLiteral(".sig")));
    QByteArray signature;
    bool tooLarge = false;
    // Serves for a refused redirect as well as for an oversized body; either way the result is
    // empty.
    const auto refuse = [&] {
        tooLarge = true;
        loop.quit();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxSignatureBytes)
            refuse();
    });
    checkRedirects(reply, refuse);
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        if (!answeredOk(reply))
            return void(reply->readAll());
        // Reads at most one byte past the limit, which is enough to tell that the body is too
        // long: with room for 10 more bytes it asks for 11.
        signature += reply->read(kMaxSignatureBytes + 1 - signature.size());
        if (signature.size() > kMaxSignatureBytes)
            refuse();
    });
    QTimer overall;
    overall.setSingleShot(true);
    connect(&overall, &QTimer::timeout, &loop, &QEventLoop::quit);
    overall.start(int(qMax<qint64>(0, m_deadline.remainingTime())));
    // When the loop is skipped the reply has not finished, so the checks below give an empty
    // signature.
    if (!m_closed && !m_deadline.hasExpired())
        loop.exec();
    // Picks up bytes left in the reply after the last readyRead was handled.
    if (!tooLarge && reply->isFinished())
        signature += reply->read(kMaxSignatureBytes + 1 - signature.size());
    const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError && !tooLarge
                    && answeredOk(reply) && signature.size() <= kMaxSignatureBytes;
    // Ends the handlers' hold on the locals before the abort can emit anything to them.
    reply->disconnect(this);
    reply->abort();
    return ok ? signature : QByteArray();
}

bool GetUpdateZip::verifyArchive()
{
    const QByteArray signature = downloadSignature();
    // Checks the file as it lies on disk, which is why downloadFile closes the archive first.
    // Every result but Valid ends the attempt.
    const auto result = SignatureVerifier::verifyFile(m_archivePath, signature,
                                                      DeployConfig::updatePublicKeyPath());
    if (result != SignatureVerifier::Result::Valid) {
        qCWarning(lcUpdate) << "update refused:" << SignatureVerifier::describe(result);
        return false;
    }
    // Saved only after it has proved valid; if it cannot be saved the attempt fails, as the helper
    // is given its path.
    return saveSignature(signature);
}

// The helper checks the signature again itself, from its own copy.
bool GetUpdateZip::saveSignature(const QByteArray &signature)
{
    // This file is buffered, unlike the archive, so a full disk may show only at the flush, which
    // is therefore part of the condition.
    QFile file(m_signaturePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(signature) != signature.size()
        || !file.flush()) {
        qCWarning(lcUpdate) << "update: cannot write" << m_signaturePath << file.errorString();
        return false;
    }
    return true;
}

// The helper runs as our child, through pkexec when the program folder is the
// administrator's (pkexec refuses an orphaned caller, and its answer tells a refused
// approval from a failed install). Its output goes nowhere: it must not block on a
// pipe nobody reads when this process ends first.
void GetUpdateZip::startInstall()
{
    const bool privileged = needsAdministrator(programDirectory());
    const QString helper = DeployConfig::updateInstallHelper();
    m_install = new QProcess(this);
    m_install->setStandardInputFile(QProcess::nullDevice());
    m_install->setStandardOutputFile(QProcess::nullDevice());
    m_install->setStandardErrorFile(QProcess::nullDevice());
    // A helper that crashed has no meaningful exit code and is passed on as -1.
    connect(m_install, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this, privileged](int exitCode, QProcess::ExitStatus status) {
                onInstallFinished(privileged, true, status == QProcess::NormalExit ? exitCode : -1);
            });
    // A process that fails to start never emits finished, so that case is reported from here.
    // Other errors are ignored; a crash, for one, is followed by finished, and handling it here
    // too would report the installation twice.
    connect(m_install, &QProcess::errorOccurred, this, [this, privileged](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onInstallFinished(privileged, false, -1);
    });
    if (privileged) {
        qCInfo(lcUpdate) << "update: the program folder is not writable; asking for the administrator";
        // Program and arguments are passed separately and no shell is involved, so paths with
        // spaces need no quoting.
        m_install->start(QStringLiteral("pkexec"),
                         InstallCommand::privilegedArguments(helper, m_archivePath, m_signaturePath));
    } else {
        m_install->start(helper, InstallCommand::helperArguments(m_archivePath, m_signaturePath));
    }
}

void GetUpdateZip::onInstallFinished(bool privileged, bool started, int exitCode)
{
    const InstallCommand::Outcome outcome = InstallCommand::outcome(privileged, started, exitCode);
    if (outcome == InstallCommand::Outcome::Installed) {
        qCInfo(lcUpdate) << "update: installed";
        discardDownload();
        // Set before the loop is told to quit, as exec returns this value once the loop has ended.
        m_result = 1;
        m_loop.quit();
        return;
    }
    qCWarning(lcUpdate) << "update: not installed;" << (started ? "the helper or pkexec answered" : "could not start")
                        << exitCode;
    failInstall(outcome);
}

void GetUpdateZip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/images/bf@2x.png")));
}

void GetUpdateZip::closeEvent(QCloseEvent *event)
{
    // Set before windowClosed ends a nested download loop, so the code after that loop sees the
    // dialog as closed and does not install. Those loops run inside m_loop, so exec returns only
    // after they have unwound.
    m_closed = true;
    if (m_loop.isRunning())
        m_loop.quit();
    emit windowClosed();
    QWidget::closeEvent(event);
}
