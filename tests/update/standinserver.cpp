/*
 * Runs the Python update server as a child process and reads back what it was asked. start()
 * launches the script and waits for its "PORT n" line, from which baseUrl() gets its port, so the
 * address is usable only after start() returned true. The request log lies in the object's
 * temporary folder, and requests() reads it afresh on each call.
 */
#include "standinserver.h"

#include <QFile>
#include <QFileInfo>

StandInServer::~StandInServer()
{
    stop();
}

bool StandInServer::start(const QStringList &options)
{
    const QString script = QStringLiteral(ZOVOZ_SOURCE_DIR "/tools/update-standin/update_standin.py");
    // The system interpreter: a per-user one may depend on the real home folder.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    // The caller's options follow the fixed ones on the command line.
    QStringList arguments{script, QStringLiteral("--log"), m_dir.filePath(QStringLiteral("requests.log"))};
    arguments += options;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python, arguments);
    if (!m_process.waitForStarted(60000))
        return false;
    // One read may bring only part of the line, so this waits until a whole line is there; a
    // server that ends early makes the wait fail.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(60000))
            return false;
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT "))
        return false;
    // "PORT 8123" gives 8123; text that is no number gives 0 and so false.
    m_port = line.mid(5).toInt();
    return m_port > 0;
}

void StandInServer::stop()
{
    // A second call returns here, so a test may stop the server before the destructor does.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QStringList StandInServer::requests() const
{
    QFile log(m_dir.filePath(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int StandInServer::requestCount(const QString &pathPrefix) const
{
    int count = 0;
    // This is a prefix match: "/files/update.tar.gz" also counts a request for
    // "/files/update.tar.gz.sig".
    for (const QString &line : requests())
        count += line.startsWith(QStringLiteral("GET ") + pathPrefix) ? 1 : 0;
    return count;
}

QString StandInServer::offerReply(const QString &versionCode, const QString &constraintJson,
                                  const QString &downloadPath)
{
    // "{base}" stays in the reply as literal text, since only the % places are filled here. %3 has
    // no quotes around it, so constraintJson must be a JSON value, such as 1.
    return QStringLiteral(R"({"state":"1","data":{"versionCode":"%1","downloadUrl":"{base}%2",)"
                          R"("fileStyle":"tar.gz","fileSize":1,"isConstraint":%3}})")
        .arg(versionCode, downloadPath, constraintJson);
}
