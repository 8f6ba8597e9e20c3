#pragma once
// Update dialog: offers the new version, downloads it and its signature into a
// private folder of the user with a progress bar, checks the maker's signature and
// hands both to the install helper: directly when the user owns the program folder,
// else through pkexec and the desktop's administrator prompt. It waits for the
// helper; exec() returns 1 once the new version is installed, and start-up then
// starts it as this user, in this session. A failure says what failed: the
// download, the administrator's approval or the install.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkRequest>
#include <QString>
#include <QWidget>

#include "update/installcommand.h"

#include <functional>
#include <memory>

class QNetworkReply;
class QProcess;
class QTemporaryDir;
class QTimer;

namespace Ui {
class GetUpdateZip;
}

class GetUpdateZip : public QWidget
{
    Q_OBJECT
public:
    GetUpdateZip(const QString &title, const QString &downloadAddress, QWidget *parent = nullptr);
    ~GetUpdateZip() override;

    // Centred on the primary screen.
    void show();
    int exec();
    // Compulsory update: no choice, the download starts one second later.
    void installAuto();
    void resizeWidget();

    // The folder the install replaces; the program's own directory unless set
    // (tests point it elsewhere).
    void setProgramDirectory(const QString &directory) { m_programDirectory = directory; }
    QString programDirectory() const;
    QString archivePath() const { return m_archivePath; }

    // The offered version, remembered when the administrator's approval is refused.
    void setOfferedVersion(const QString &versionCode) { m_offeredVersion = versionCode; }
    // Where downloads are kept until installed: a folder of the user's cache.
    static QString downloadRoot();
    // True when this user cannot change the program folder himself.
    static bool needsAdministrator(const QString &programDirectory);

    static constexpr int kMaxSignatureBytes = 4096;

signals:
    void windowClosed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void onBtnUpdateClicked();
    void onBtnCancelClicked();
    void readReplyData();
    void onDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);

private:
    void initWidget();
    void showDownloading();
    void showFailure(const QString &text);
    void failDownload();
    void failInstall(InstallCommand::Outcome outcome);
    bool prepareDownload();
    void discardDownload();
    void downloadFile();
    QByteArray downloadSignature();
    bool saveSignature(const QByteArray &signature);
    QNetworkRequest limitedRequest(const QString &address) const;
    void checkRedirects(QNetworkReply *reply, const std::function<void()> &refuse);
    void refuseDownload(const char *reason);
    bool verifyArchive();
    void startInstall();
    void onInstallFinished(bool privileged, bool started, int exitCode);

    Ui::GetUpdateZip *ui;
    QString m_downloadAddress;
    QEventLoop m_loop;
    int m_result = 0;
    QNetworkReply *m_reply = nullptr;
    QString m_archivePath;
    std::unique_ptr<QTemporaryDir> m_downloadFolder;
    QFile m_archive;
    qint64 m_archiveBytes = 0;
    qint64 m_maxArchiveBytes = 0;
    bool m_refused = false;
    QDeadlineTimer m_deadline;
    QProcess *m_install = nullptr;
    QString m_signaturePath;
    QString m_offeredVersion;
    bool m_complete = false;
    bool m_started = false;
    bool m_closed = false;
    QString m_programDirectory;
};
