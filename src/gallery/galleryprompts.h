#pragma once
// The gallery's two questions to the teacher: taking back the photos of a session
// that did not end normally, and quitting with photos that were never saved.
class QWidget;

namespace GalleryPrompts {
enum class Answer { Yes, No, Closed };
// "上次有N张照片未保存，是否恢复？" 恢复 (Yes, the default) / 放弃 (No).
Answer askRestore(QWidget *parent, int count);
// "有N张照片尚未保存，确定退出？" 退出 (Yes) / 取消 (No, the default and Escape).
Answer askQuit(QWidget *parent, int count);
} // namespace GalleryPrompts
