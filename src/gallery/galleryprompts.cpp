/*
 * Asks the two questions in a modal box and turns the button pressed into an Answer. Both
 * askRestore and askQuit go through ask, which blocks in exec until the box is gone. They differ
 * in wording, in the default button and in the role of the second button, which decides what
 * Escape does.
 */
#include "gallery/galleryprompts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace GalleryPrompts {
namespace {
Answer ask(QWidget *parent, const QString &text, const QString &yes, const QString &no, bool yesIsDefault,
           QMessageBox::ButtonRole noRole)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("GalleryPrompts", "提示"), text,
                    QMessageBox::NoButton, parent);
    box.setObjectName("galleryPrompt");
    QPushButton *yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton *noButton = box.addButton(no, noRole);
    box.setDefaultButton(yesIsDefault ? yesButton : noButton);
    box.exec();
    if (box.clickedButton() == yesButton)
        return Answer::Yes;
    // Without a press clickedButton is null and matches neither button.
    return box.clickedButton() == noButton ? Answer::No : Answer::Closed;
}
} // namespace

Answer askRestore(QWidget *parent, int count)
{
    // Giving the photos up is never the answer to a stray Escape.
    return ask(parent, QCoreApplication::translate("GalleryPrompts", "上次有%n张照片未保存，是否恢复？", nullptr, count),
               QCoreApplication::translate("GalleryPrompts", "恢复"),
               QCoreApplication::translate("GalleryPrompts", "放弃"), true, QMessageBox::DestructiveRole);
}

Answer askQuit(QWidget *parent, int count)
{
    // RejectRole makes 取消 the escape button of the box, so Escape comes back as No, not Closed.
    return ask(parent, QCoreApplication::translate("GalleryPrompts", "有%n张照片尚未保存，确定退出？", nullptr, count),
               QCoreApplication::translate("GalleryPrompts", "退出"),
               QCoreApplication::translate("GalleryPrompts", "取消"), false, QMessageBox::RejectRole);
}

} // namespace GalleryPrompts
