#pragma once
// Update dialog: offers the new version, downloads it beside the program with a
// progress bar, checks the maker's signature and starts the detached install
// command. Runs its own loop before the main window exists; exec() returns 1 once
// the install command was started.
#include <QEventLoop>
#include <QNetworkRequest>
#include <QString>
#include <QWidget>

class QNetworkReply;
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

    // The folder the archive goes to and the install replaces; the program's own
    // directory unless set (tests point it elsewhere).
    void setProgramDirectory(const QString &directory) { m_programDirectory = directory; }
    QString programDirectory() const;
    QString archivePath() const { return m_archivePath; }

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
    void downloadFile();
    QByteArray downloadSignature();
    static QNetworkRequest stallLimitedRequest(const QString &address);
    bool verifyArchive();
    bool startInstall();
    void watchInstaller(qint64 pid);

    Ui::GetUpdateZip *ui;
    QString m_downloadAddress;
    QEventLoop m_loop;
    int m_result = 0;
    QNetworkReply *m_reply = nullptr;
    QString m_archivePath;
    bool m_complete = false;
    bool m_started = false;
    bool m_closed = false;
    QString m_programDirectory;
    QTimer *m_installerWatch = nullptr;
};
