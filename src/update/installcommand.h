#pragma once
// Where a downloaded release goes and how it is handed to the install helper. The
// helper (packaging/zovoz-install-update) takes only the release and its signature:
// it finds the program it updates, the key and the user on its own, so that nothing
// the teacher's side passes can point it elsewhere. The teacher's process waits for
// it and then starts the new version itself, in the teacher's own session.
#include <QDateTime>
#include <QString>
#include <QStringList>

class InstallCommand
{
public:
    // What became of a run of the helper.
    enum class Outcome { Installed, ApprovalMissing, InstallFailed };

    // "<folder>/update_<yyyyMMddhhmmss>.tar.gz", or ".deb" when the download address
    // names a .deb (the helper itself goes by the file's first bytes).
    static QString archivePath(const QString &folder, const QDateTime &now,
                               const QString &downloadAddress = QString());
    // Arguments of the helper run directly, for a copy the user owns.
    static QStringList helperArguments(const QString &archive, const QString &signature);
    // Arguments for "pkexec": <helper> <archive> <signature>
    static QStringList privilegedArguments(const QString &helper, const QString &archive,
                                           const QString &signature);
    // pkexec answers 126 (the administrator's prompt was dismissed or refused) and
    // 127 (no authentication agent, no system bus, not authorised); a pkexec that
    // cannot be started at all means the approval is impossible too. The helper's
    // own failures are other codes.
    static Outcome outcome(bool privileged, bool started, int exitCode);

    // The user's folder for downloads until they are installed.
    static QString downloadRoot();
    // Removes the download folders ("update-*") an earlier run left behind: a
    // download killed half-way, an install cut short. Only one copy of the program
    // runs per user, so none of them is in use.
    static void removeStaleDownloads(const QString &root);
};
