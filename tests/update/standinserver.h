#pragma once
// Runs tools/update-standin/update_standin.py for one test and stops it again.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class StandInServer
{
public:
    StandInServer() = default;
    ~StandInServer();
    StandInServer(const StandInServer &) = delete;
    StandInServer &operator=(const StandInServer &) = delete;

    // Starts the server with the given options; true once it reported its port.
    bool start(const QStringList &options);
    void stop();
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // The request lines the server has seen ("GET /path?query").
    QStringList requests() const;
    int requestCount(const QString &pathPrefix) const;

    static QString offerReply(const QString &versionCode, const QString &constraintJson,
                              const QString &downloadPath = QStringLiteral("/files/update.tar.gz"));

private:
    QProcess m_process;
    QTemporaryDir m_dir;
    int m_port = 0;
};
