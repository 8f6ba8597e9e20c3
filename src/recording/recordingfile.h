#pragma once
// Where a recording goes: "Nuvik展台录制-<yyyyMMdd-hhmmss>.webm" in the user's
// videos folder, or, when that cannot be created or written, in "Export/Videos"
// below the application's directory, as picture export falls back between its two
// folders. The file is written under a temporary name beside it and renamed once
// it is complete.
#include <QDateTime>
#include <QString>
#include <QStringList>

class RecordingFile
{
public:
    // "Nuvik展台录制-20240305-142501.webm"
    static QString fileName(const QDateTime &moment);
    // The folders to try, in order: the videos folder, then the application's.
    static QStringList candidateFolders(const QString &videosDir, const QString &appDir);
    // The first folder that exists or can be made, and takes files; empty when none
    // does. attempted receives the last folder tried, for the message.
    static QString chooseFolder(const QStringList &candidates, QString *attempted = nullptr);
    // A path in folder for moment that is not taken yet ("…-2.webm" and so on).
    static QString freePath(const QString &folder, const QDateTime &moment);
    static QString temporaryPath(const QString &finalPath);
    // Creates an empty file only its owner may read (a recording in progress).
    static bool createPrivate(const QString &path);
    // Gives a finished file the permissions the user's umask gives new files, as a
    // file manager would.
    static void followUserUmask(const QString &path);
};
