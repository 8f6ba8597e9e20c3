#pragma once
// Where a downloaded release goes and the shell command that installs it. The
// paths reach bash as positional parameters, never as script text, so that a
// directory name with blanks or quotes cannot change what the command does.
#include <QDateTime>
#include <QString>
#include <QStringList>

class InstallCommand
{
public:
    // "<programDir>/update_<yyyyMMddhhmmss>.tar.gz"
    static QString archivePath(const QString &programDir, const QDateTime &now);
    // The eight steps: mkdir, tar, killall, rsync, rm, rm, sync, launcher; $1 is the
    // program directory, $2 the archive, $3 the launcher.
    static QStringList scriptSteps();
    static QString script();
    // Arguments for "bash": -c <script> bash <programDir> <archive> <launcher>
    static QStringList bashArguments(const QString &programDir, const QString &archive,
                                     const QString &launcher);
};
