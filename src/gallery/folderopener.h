#pragma once
// Opens a folder in the desktop's file manager through the opener script beside
// the program, and tells whether that worked: a missing script, a missing
// "xdg-open" or a desktop without a file manager is reported, not swallowed.
#include <QObject>
#include <QString>

class QProcess;

class FolderOpener : public QObject
{
    Q_OBJECT
public:
    explicit FolderOpener(const QString &scriptPath, QObject *parent = nullptr);

    // Starts the script with the folder as its only argument; answers with finished().
    void open(const QString &folder);

signals:
    void finished(bool opened);

private:
    QString m_script;
    QProcess *m_process = nullptr;
};
