#pragma once
// Where a downloaded release goes and the shell command that installs it. The
// paths reach bash as positional parameters, never as script text, so that a
// directory name with blanks or quotes cannot change what the command does.
// The same steps ship as the installed helper that pkexec runs when the program
// folder belongs to the administrator.
#include <QDateTime>
#include <QString>
#include <QStringList>

class InstallCommand
{
public:
    // "<folder>/update_<yyyyMMddhhmmss>.tar.gz"
    static QString archivePath(const QString &folder, const QDateTime &now);
    // The eight steps: mkdir, tar, killall, rsync, rm, rm, sync, launcher; $1 is the
    // program directory, $2 the archive, $3 the launcher, $4 the user whose copies
    // of the program are stopped and who runs the launcher.
    static QStringList scriptSteps();
    static QString script();
    // Arguments for "bash": -c <script> bash <programDir> <archive> <launcher> <user>
    static QStringList bashArguments(const QString &programDir, const QString &archive,
                                     const QString &launcher, const QString &user);
    // Arguments for "pkexec": <helper> <programDir> <archive> <launcher> <user>
    static QStringList privilegedArguments(const QString &helper, const QString &programDir,
                                           const QString &archive, const QString &launcher,
                                           const QString &user);
    // The login name of the user running this process.
    static QString currentUser();
};
