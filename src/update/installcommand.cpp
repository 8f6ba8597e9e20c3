#include "update/installcommand.h"

QString InstallCommand::archivePath(const QString &programDir, const QDateTime &now)
{
    return QStringLiteral("%1/update_%2.tar.gz")
        .arg(programDir, now.toString(QStringLiteral("yyyyMMddhhmmss")));
}

QStringList InstallCommand::scriptSteps()
{
    return {
        QStringLiteral(R"(mkdir "$1/temp";)"),
        QStringLiteral(R"(tar -zxvmf "$2" -C "$1/temp";)"),
        QStringLiteral("killall -9 NuvikZovoz;"),
        QStringLiteral(R"(rsync -a --force "$1"/temp/* "$1/";)"),
        QStringLiteral(R"(rm -rf "$1/temp";)"),
        QStringLiteral(R"(rm -rf "$2";)"),
        QStringLiteral("sync;"),
        QStringLiteral(R"("$3")"),
    };
}

QString InstallCommand::script()
{
    return scriptSteps().join(QString());
}

QStringList InstallCommand::bashArguments(const QString &programDir, const QString &archive,
                                          const QString &launcher)
{
    return {QStringLiteral("-c"), script(), QStringLiteral("bash"), programDir, archive, launcher};
}
