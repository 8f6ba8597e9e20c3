#include "gallery/gallerytexts.h"

namespace GalleryTexts {

QString saveButtonText(int count) { return QString("%1%2%3").arg("保存本地（").arg(count).arg("）"); }

QString selectedText(int count) { return QString("%1%2%3").arg("已选：").arg(count).arg("张"); }

QString contrastCountText(int count) { return QString("%1 / 4").arg(count); }

QString exportingText(int current, int total, const QString &shownName)
{
    return QString("%1%2/%3 : %4").arg("正在导出").arg(current).arg(total).arg(lastPathComponent(shownName));
}

QString exportFinishedText(int written) { return QString("%1%2%3").arg("导出完成，共计生成").arg(written).arg("张图片"); }

QString exportFailedText(int failed) { return QString("%1%2%3").arg("另有").arg(failed).arg("张图片无法写入"); }

QString exportFolderText(const QString &folder) { return QString("保存位置：%1").arg(folder); }

QString noFileManagerText() { return QString("未找到文件管理器，请按上面的位置打开文件夹"); }

QString percentText(int handled, int total)
{
    const int percent = total > 0 ? handled * 100 / total : 100;
    return QString("%1%").arg(percent);
}

QString folderFailedText(const QStringList &folders)
{
    return QString("无法创建图片目录%1").arg(folders.join('\n'));
}

QString lastPathComponent(const QString &path) { return path.mid(path.lastIndexOf('/') + 1); }

} // namespace GalleryTexts
