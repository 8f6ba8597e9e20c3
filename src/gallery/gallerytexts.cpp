/*
 * Builds display strings from numbers, names and folders and keeps no state. Texts with %n take
 * the count as the last argument of translate, which also lets a translation choose a plural form;
 * the others are filled by arg.
 */
#include "gallery/gallerytexts.h"

#include <QCoreApplication>

namespace GalleryTexts {

QString saveButtonText(int count)
{
    return QCoreApplication::translate("GalleryTexts", "保存本地（%1）").arg(count);
}

QString selectedText(int count)
{
    return QCoreApplication::translate("GalleryTexts", "已选：%n张", nullptr, count);
}

QString contrastCountText(int count) { return QString("%1 / 4").arg(count); }

QString exportingText(int current, int total, const QString &shownName)
{
    // The name goes in last, so a %1 inside a file name is not taken for a marker.
    return QCoreApplication::translate("GalleryTexts", "正在导出%1/%2 : %3")
        .arg(current)
        .arg(total)
        .arg(lastPathComponent(shownName));
}

QString exportFinishedText(int written)
{
    return QCoreApplication::translate("GalleryTexts", "导出完成，共计生成%n张图片", nullptr, written);
}

QString exportFailedText(int failed)
{
    return QCoreApplication::translate("GalleryTexts", "另有%n张图片无法写入", nullptr, failed);
}

QString exportFolderText(const QString &folder)
{
    return QCoreApplication::translate("GalleryTexts", "保存位置：%1").arg(folder);
}

QString noFileManagerText()
{
    return QCoreApplication::translate("GalleryTexts", "未找到文件管理器，请按上面的位置打开文件夹");
}

QString percentText(int handled, int total)
{
    // Division rounds down: 2 of 3 gives 66. A total of 0 counts as finished.
    const int percent = total > 0 ? handled * 100 / total : 100;
    return QString("%1%").arg(percent);
}

QString folderFailedText(const QStringList &folders)
{
    return QCoreApplication::translate("GalleryTexts", "无法创建图片目录%1").arg(folders.join('\n'));
}

// Without a slash lastIndexOf gives -1, and mid(0) keeps the whole string.
QString lastPathComponent(const QString &path) { return path.mid(path.lastIndexOf('/') + 1); }

} // namespace GalleryTexts
