#pragma once
// Where saved pictures go: a folder named after the moment of saving below
// "Export/Pictures" in the application's directory, or, when that cannot be
// created (an installed program's directory is read-only for users), below the
// user's pictures folder with the same names.
#include <QDateTime>
#include <QString>
#include <QStringList>

class ExportFolder
{
public:
    // "Nuvik展台图片导出-20240305-142501"
    static QString folderName(const QDateTime &moment);
    // "<base>/Export/Pictures/Nuvik展台图片导出-…"
    static QString folderBelow(const QString &baseDir, const QDateTime &moment);
    // Creates (or reuses) the folder below the first base that allows it and returns
    // its path; empty when neither can be created. failed receives, in the order
    // tried, the folders that could not be made (the one below the program first:
    // that is where the teacher looks first).
    static QString create(const QString &appDir, const QString &picturesDir, const QDateTime &moment,
                          QStringList *failed = nullptr);
};
