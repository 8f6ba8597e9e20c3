/*
 * Shows the splash and asks the update server for a newer version, blocking the caller while a
 * nested event loop keeps the window painted. checkUpdate first makes sure that a server and a
 * usable key are configured, then sends the request and stores the offer. The getters describe an
 * offer only after checkUpdate has returned true.
 */
#include "update/applicationstart.h"

#include "app/deployconfig.h"
#include "app/logging.h"
#include "app/publicfunction.h"
#include "update/signatureverifier.h"
#include "update/updatecheck.h"
#include "ui_applicationstart.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <memory>

ApplicationStart::ApplicationStart(QWidget *parent) : QWidget(parent), ui(new Ui::ApplicationStart)
{
    qRegisterMetaType<CheckUpdateData>("CheckUpdateData");
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resizeWidget();
}

ApplicationStart::~ApplicationStart()
{
    delete ui;
}

void ApplicationStart::show()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        move((geometry.width() - width()) / 2, (geometry.height() - height()) / 2);
    }
    QWidget::show();
}

VersionReply ApplicationStart::getVersionRequest()
{
    auto loop = std::make_unique<QEventLoop>();
    auto timer = std::make_unique<QTimer>();
    auto manager = std::make_unique<QNetworkAccessManager>();
    // Points at a local object, so both ways out below clear it before the loop is destroyed.
    m_eventLoop = loop.get();
    timer->setSingleShot(true);
    QEventLoop *loopPtr = loop.get();
    QObject::connect(timer.get(), &QTimer::timeout, loopPtr, &QEventLoop::quit);
    // Either the answer or the timer ends the loop; which one it was is read from the timer
    // afterwards.
    QObject::connect(manager.get(), &QNetworkAccessManager::finished, loopPtr, &QEventLoop::quit);

    const QUrl url(UpdateCheck::versionRequestAddress(DeployConfig::updateBaseUrl()));
    QNetworkReply *reply = manager->get(QNetworkRequest(url));
    timer->start(kRequestTimeoutMs);
    loop->exec();

    VersionReply result;
    // A single-shot timer goes inactive when it fires, so one still active means the request
    // finished first.
    const bool timedOut = !timer->isActive();
    timer->stop();
    // Cut before the abort below, whose finished signal would otherwise still reach the loop.
    manager->disconnect(loopPtr);
    if (timedOut) {
        qCDebug(lcUpdate) << "update check: no answer within" << kRequestTimeoutMs << "ms";
        reply->abort();
        m_eventLoop = nullptr;
        return result;
    }
    // A request that failed before the limit comes here too, and parseReply gets whatever body
    // there is.
    result = UpdateCheck::parseReply(reply->readAll());
    reply->abort();
    m_eventLoop = nullptr;
    // The manager owns the reply, so the reply pointer must not be used after this.
    manager.reset();
    // The splash stays up a moment even when the server answers at once.
    QThread::msleep(kPauseAfterReplyMs);
    return result;
}

bool ApplicationStart::checkUpdate()
{
    // Both settings are checked before any request, so a machine not set up for updates starts
    // without the wait.
    if (DeployConfig::updateBaseUrl().isEmpty()) {
        qCDebug(lcUpdate) << "update check skipped: no update server configured (Update/baseUrl)";
        return false;
    }
    // Without a key no download could be verified, so nothing is worth offering.
    const QString keyPath = DeployConfig::updatePublicKeyPath();
    if (!SignatureVerifier::hasUsableKey(keyPath)) {
        qCDebug(lcUpdate) << "update check skipped: no usable release key (Update/publicKey)"
                          << keyPath;
        return false;
    }
    CheckUpdateData offer;
    if (!UpdateCheck::offersNewerVersion(getVersionRequest(), &offer))
        return false;
    // Written only for an accepted offer; otherwise the members keep their earlier values.
    m_downloadUrl = offer.downloadUrl;
    // The round trip through int normalises the text: "007" becomes "7", and text that is no
    // number becomes "0".
    m_version = QString::number(offer.versionCode.toInt());
    m_constraint = offer.isConstraint;
    return true;
}

void ApplicationStart::resizeWidget()
{
    setFixedSize(S(584), S(408));
    ui->label_logo->setFixedSize(S(32), S(32));
    ui->horizontalLayout->setContentsMargins(S(20), 0, S(20), S(16));
    ui->horizontalLayout->setSpacing(S(16));
    QFont font = ui->label_applicationName->font();
    font.setPixelSize(S(13));
    ui->label_applicationName->setFont(font);
    ui->label_tip->setFont(font);
}

void ApplicationStart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/images/bg@2x.png")));
}
