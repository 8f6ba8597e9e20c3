#include "app/runtimedir.h"

#include <QByteArray>
#include <QtGlobal>
#include <unistd.h>

void ensureRuntimeDir()
{
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QByteArray("/run/user/") + QByteArray::number(uint(getuid())));
}
