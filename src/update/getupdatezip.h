#pragma once
// Update dialog: offers the new version, downloads it into a private folder of the
// user with a progress bar, checks the maker's signature there and starts the
// install command: detached when the user may write the program folder, else
// through pkexec and the desktop's administrator prompt. Runs its own loop before
// the main window exists; exec() returns 1 once the install was started (or, with
// the prompt, has run).
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkRequest>
#include <QString>
#include <QWidget>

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
    void showFailure();
    void failDownload();
    bool prepareDownload();
    void discardDownload();
    void downloadFile();
    QByteArray downloadSignature();
    QNetworkRequest limitedRequest(const QString &address) const;
    void refuseDownload(const char *reason);
    bool verifyArchive();
    bool startInstall();
    bool startPrivilegedInstall(const QString &user);
    void onPrivilegedInstallFinished(int exitCode);
    void watchInstaller(qint64 pid);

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
    QProcess *m_privilegedInstall = nullptr;
    bool m_complete = false;
    bool m_started = false;
    bool m_closed = false;
    QString m_programDirectory;
    QTimer *m_installerWatch = nullptr;
};
