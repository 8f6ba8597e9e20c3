#include "app/runtimedir.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>
#include <unistd.h>

void ensureRuntimeDir()
{
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QByteArray("/run/user/") + QByteArray::number(uint(getuid())));
}

QString perUserRuntimePath(const QString &fileName)
{
    const QFileInfo runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (!runtime.filePath().isEmpty() && runtime.isDir() && runtime.isWritable())
        return QDir(runtime.absoluteFilePath()).filePath(fileName);
    // /run/user/<uid> does not exist outside a login session (a container, a cron
    // job); the shared temporary folder then holds one name per user.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2").arg(fileName).arg(uint(getuid())));
}
