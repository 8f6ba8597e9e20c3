/*
 * Runs the Python service as a child process for the lifetime of the object. The constructor
 * blocks until the child prints its port; from then on baseUrl() is valid, and requests() reads
 * back the log the child writes into the temporary directory. Check isRunning() before using the
 * address.
 */
#pragma once
// Starts the stand-in recognition service (tools/ocr-standin) on a free port of
// 127.0.0.1 for one test and stops it again.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class StandInService
{
public:
    static constexpr const char *kApiKey = "standinApiKey000000000000";
    static constexpr const char *kSecretKey = "standinSecretKey0000000000000000";
    static constexpr const char *kToken = "24.standin-token.2592000.1-000000";

    explicit StandInService(const QStringList &options = {})
    {
        // Only stderr is passed through to the test's output; stdout stays readable here, because
        // the port line arrives on it.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral(ZOVOZ_SOURCE_DIR "/tools/ocr-standin/ocr_standin.py"),
                         QStringLiteral("--port"), QStringLiteral("0"),
                         QStringLiteral("--log"), logPath(),
                         QStringLiteral("--save-dir"), m_dir.path()};
        m_process.start(QStringLiteral("python3"), args + options);
        if (!m_process.waitForStarted(60000))
            return;
        // Output may come in pieces, so wait for a whole line. The loop also ends when the child
        // exits or stays silent for 60 s.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(60000)) {
        }
        const QByteArray line = m_process.readLine().trimmed();
        // "PORT 40123" gives 40123. Any other line leaves m_port at 0, which isRunning() reports
        // as false.
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
    }
    ~StandInService()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("requests.log")); }

    // One object per request received, in order.
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> entries;
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return entries;
        while (!log.atEnd()) {
            const QByteArray line = log.readLine().trimmed();
            // A line that is not a JSON object still adds an empty entry, so the count matches the
            // non-empty log lines.
            if (!line.isEmpty())
                entries.append(QJsonDocument::fromJson(line).object());
        }
        return entries;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
