#pragma once
// The texts of the status picture that stands in for the camera picture while
// there is none to show. One table for the window and its tests; the texts are
// translated in the main window's context.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

enum class CameraStatus { Searching, Opening, OpenFailed, ChooseCamera, CaptureModuleMissing };

namespace StatusTexts {

inline constexpr const char *kSources[] = {
    QT_TRANSLATE_NOOP("MainWidget", "正在查找设备..."),
    QT_TRANSLATE_NOOP("MainWidget", "正在打开摄像头..."),
    QT_TRANSLATE_NOOP("MainWidget", "摄像头打开失败"),
    QT_TRANSLATE_NOOP("MainWidget", "选择摄像头"),
    QT_TRANSLATE_NOOP("MainWidget", "缺少摄像头组件，请重新安装"),
};

inline QString text(CameraStatus status)
{
    return QCoreApplication::translate("MainWidget", kSources[static_cast<int>(status)]);
}

inline QStringList all()
{
    return {text(CameraStatus::Searching), text(CameraStatus::Opening), text(CameraStatus::OpenFailed),
            text(CameraStatus::ChooseCamera), text(CameraStatus::CaptureModuleMissing)};
}

} // namespace StatusTexts
