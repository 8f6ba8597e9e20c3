/*
 * Names a downloaded release and its cache folder, builds the argument lists for the install
 * helper and turns the end of its run into an outcome, all without state, so the caller carries
 * the paths from step to step.
 */
#include "update/installcommand.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

QString InstallCommand::archivePath(const QString &folder, const QDateTime &now, const QString &downloadAddress)
{
    // Only the path of the address is tested, so a query behind it does not hide the suffix: 5
    // March 2024, 14:07:09 gives update_20240305140709.deb.
    const bool package = QUrl(downloadAddress).path().endsWith(QLatin1String(".deb"), Qt::CaseInsensitive);
    return QStringLiteral("%1/update_%2.%3")
        .arg(folder, now.toString(QStringLiteral("yyyyMMddhhmmss")),
             package ? QStringLiteral("deb") : QStringLiteral("tar.gz"));
}

QStringList InstallCommand::helperArguments(const QString &archive, const QString &signature)
{
    return {archive, signature};
}

QStringList InstallCommand::privilegedArguments(const QString &helper, const QString &archive,
                                                const QString &signature)
{
    return {helper, archive, signature};
}

InstallCommand::Outcome InstallCommand::outcome(bool privileged, bool started, int exitCode)
{
    if (started && exitCode == 0)
        return Outcome::Installed;
    // 126 and 127 mean a missing approval only under pkexec; from a helper run directly they count
    // as a failed install.
    if (privileged && (!started || exitCode == 126 || exitCode == 127))
        return Outcome::ApprovalMissing;
    return Outcome::InstallFailed;
}

QString InstallCommand::downloadRoot()
{
    QString root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (root.isEmpty())
        root = QDir::tempPath() + QStringLiteral("/NuvikZovoz-cache");
    return root;
}

void InstallCommand::removeStaleDownloads(const QString &root)
{
    QDir rootDir(root);
    const QStringList stale = rootDir.entryList({QStringLiteral("update-*")},
                                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : stale)
        QDir(rootDir.filePath(name)).removeRecursively();
}
