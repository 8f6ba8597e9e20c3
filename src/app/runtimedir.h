#pragma once
// Desktop sessions started without a login manager may lack XDG_RUNTIME_DIR, which
// Qt needs for its runtime files; fill in the usual /run/user/<uid>.
#include <QString>

void ensureRuntimeDir();

// A path for a file private to this user: in the runtime folder when it is a
// writable folder, else in the temporary folder with the user id in the name.
QString perUserRuntimePath(const QString &fileName);
