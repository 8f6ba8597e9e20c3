#pragma once
// Splash window shown at start-up while the update server is asked for a newer version.
#include <QString>
#include <QWidget>

class ApplicationStart : public QWidget
{
    Q_OBJECT
public:
    explicit ApplicationStart(QWidget *parent = nullptr);
    bool checkUpdate();
    QString getDownloadUrl() const { return m_downloadUrl; }
    QString getVersion() const { return m_version; }
    bool isConstraint() const { return m_constraint; }

private:
    QString m_downloadUrl;
    QString m_version;
    bool m_constraint = false;
};
