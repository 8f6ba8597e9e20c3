#include "update/installcommand.h"

#include <pwd.h>
#include <unistd.h>

QString InstallCommand::archivePath(const QString &folder, const QDateTime &now)
{
    return QStringLiteral("%1/update_%2.tar.gz")
        .arg(folder, now.toString(QStringLiteral("yyyyMMddhhmmss")));
}

// Run through pkexec the steps run as root: the stop is limited to the user's own
// copies (other users on the machine keep working) and the new version starts as
// that user again, not as root.
QStringList InstallCommand::scriptSteps()
{
    return {
        QStringLiteral(R"(mkdir "$1/temp";)"),
        QStringLiteral(R"(tar -zxvmf "$2" -C "$1/temp";)"),
        QStringLiteral(R"(killall -9 -u "$4" NuvikZovoz;)"),
        QStringLiteral(R"(rsync -a --force "$1"/temp/* "$1/";)"),
        QStringLiteral(R"(rm -rf "$1/temp";)"),
        QStringLiteral(R"(rm -rf "$2";)"),
        QStringLiteral("sync;"),
        QStringLiteral(R"sh(if [ "$(id -u)" -eq 0 ]; then runuser -u "$4" -- "$3"; else "$3"; fi)sh"),
    };
}

QString InstallCommand::script()
{
    return scriptSteps().join(QString());
}

QStringList InstallCommand::bashArguments(const QString &programDir, const QString &archive,
                                          const QString &launcher, const QString &user)
{
    return {QStringLiteral("-c"), script(), QStringLiteral("bash"), programDir, archive, launcher, user};
}

QStringList InstallCommand::privilegedArguments(const QString &helper, const QString &programDir,
                                                const QString &archive, const QString &launcher,
                                                const QString &user)
{
    return {helper, programDir, archive, launcher, user};
}

QString InstallCommand::currentUser()
{
    if (const passwd *entry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}
