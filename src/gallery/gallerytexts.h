#pragma once
// User-visible texts of the gallery, the right toolbar and the export dialog that
// carry a number, built in one place so that they can be checked without widgets.
#include <QString>
#include <QStringList>

namespace GalleryTexts {
QString saveButtonText(int count);              // 保存本地（3）
QString selectedText(int count);                // 已选：2张
QString contrastCountText(int count);           // 3 / 4
QString exportingText(int current, int total, const QString &shownName); // 正在导出1/3 : 第1页.png
QString exportFinishedText(int written);        // 导出完成，共计生成3张图片
QString exportFailedText(int failed);           // second line when some could not be written
QString exportFolderText(const QString &folder); // 保存位置：<folder>
QString noFileManagerText();                    // when nothing can open the folder
QString percentText(int handled, int total);    // 33%
QString folderFailedText(const QStringList &folders); // 无法创建图片目录<each folder on a line>
QString lastPathComponent(const QString &path);
} // namespace GalleryTexts
