#pragma once
// The program's own folders and files (the session cache, the settings) are the
// user's alone: folders 0700, files 0600. Reading and cleaning them never follows a
// symbolic link, so a link planted in the cache cannot lead the program into the
// user's documents. Exported pictures and finished recordings are not made here:
// they follow the user's umask like any file a file manager makes.
#include <QString>

class QFile;
class QFileDevice;

namespace PrivateFiles {
// Makes path (its parents as usual) with mode 0700, or narrows an existing folder of
// this user to 0700. False when it cannot be made, or when path is a link or no folder.
bool makeFolder(const QString &path);
// Makes an empty file with mode 0600 when there is none, or narrows an existing
// plain file to 0600. False when it is a link or cannot be made.
bool makeFile(const QString &path);
// Narrows an open file (a QSaveFile's temporary before its commit, too) to 0600.
bool restrict(QFileDevice &file);
// The entry itself, never where a link leads.
bool isPlainFolder(const QString &path);
bool isPlainFile(const QString &path);
bool isLink(const QString &path);
// Opens an existing plain file without following a link at its last step.
bool openNoFollow(QFile &file, const QString &path, bool writable = false);
} // namespace PrivateFiles
