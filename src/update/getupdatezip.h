#pragma once
// Update dialog: offers, downloads, verifies and installs a newer version.
#include <QEventLoop>
#include <QString>
#include <QWidget>

class GetUpdateZip : public QWidget
{
    Q_OBJECT
public:
    GetUpdateZip(const QString &title, const QString &downloadAddress, QWidget *parent = nullptr);
    int exec();
    void installAuto();

signals:
    void windowClosed();

private:
    QString m_downloadAddress;
    QEventLoop m_loop;
    int m_result = 0;
};
