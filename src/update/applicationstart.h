#pragma once
// Splash window shown at start-up while the update server is asked, synchronously,
// whether a newer version exists.
#include "update/versionreply.h"

#include <QString>
#include <QWidget>

class QEventLoop;

namespace Ui {
class ApplicationStart;
}

class ApplicationStart : public QWidget
{
    Q_OBJECT
public:
    explicit ApplicationStart(QWidget *parent = nullptr);
    ~ApplicationStart() override;

    // Centred on the primary screen.
    void show();
    // One GET with a 5000 ms limit in a nested loop, then a 1000 ms pause.
    VersionReply getVersionRequest();
    // True when a newer version is offered (and a release can be verified here);
    // the offer's address, version and compulsory flag are kept then.
    bool checkUpdate();
    void resizeWidget();

    QString getDownloadUrl() const { return m_downloadUrl; }
    QString getVersion() const { return m_version; }
    bool isConstraint() const { return m_constraint; }

    static constexpr int kRequestTimeoutMs = 5000;
    static constexpr int kPauseAfterReplyMs = 1000;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::ApplicationStart *ui;
    QString m_downloadUrl;
    QString m_version;
    QEventLoop *m_eventLoop = nullptr;
    bool m_constraint = false;
};
