// Keyboard and presenter-remote commands of the main window: the keys of the
// shortcut table, Ctrl+wheel zoom, and Escape closing whatever lies on top.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/globals.h"
#include "gallery/exportfilewidget.h"
#include "widgets/custompushbutton_1.h"
#include "gallery/imagemenu.h"
#include "ocr/ocrresultwidget.h"
#include "ocr/ocrwidget.h"
#include "widgets/aboutus.h"
#include "widgets/custompushbutton.h"
#include "widgets/msgwidget.h"
#include "widgets/panetags.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWheelEvent>

namespace {
// Tells whether typing belongs to this widget, in which case the key and wheel handlers keep out
// of the way. Null gives false, so callers can pass a failed cast or a missing focus widget
// unchecked.
bool isTextField(const QWidget *widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    // A combo box takes typing only when it is editable; a plain drop-down list with the focus
    // does not hold the shortcuts back.
    const auto *combo = qobject_cast<const QComboBox *>(widget);
    return combo && combo->isEditable();
}

// Panels that cover the window; while one is open only Escape acts.
bool isCoveringPanel(const QWidget *widget)
{
    return qobject_cast<const AboutUs *>(widget) || qobject_cast<const OCRResultWidget *>(widget)
        || qobject_cast<const ExportFileWidget *>(widget);
}

// Closes a panel through its own button, found by object name, so that whatever the panel
// connected to the click still runs. Renaming the button in the form makes this return false and
// leaves the panel open.
bool clickChild(QWidget *parent, const char *name)
{
    auto *button = parent->findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!button)
        return false;
    button->click();
    return true;
}
} // namespace

// window() gives the nearest ancestor that is a window of its own, so widgets inside a separate
// dialog fail this test even when the dialog is a child of the main window. Objects that are not
// widgets fail it too.
bool MainWidget::belongsToWindow(QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->window() == this;
}

// Keys and wheel are left alone while a modal window is up, while a text field has the focus, or
// while the focus is inside a dialog, even a modeless one.
bool MainWidget::shortcutsSuspended() const
{
    if (QApplication::activeModalWidget())
        return true;
    const QWidget *focus = QApplication::focusWidget();
    return isTextField(focus) || (focus && qobject_cast<const QDialog *>(focus->window()));
}

bool MainWidget::onKeyPress(QObject *watched, QKeyEvent *event)
{
    // Both the receiver of the event and the focus widget (in shortcutsSuspended) are tested for
    // text fields. False leaves the event to its normal handling.
    if (!belongsToWindow(watched) || !isVisible() || isTextField(qobject_cast<QWidget *>(watched))
        || shortcutsSuspended())
        return false;
    const ShortcutTable::Command command = ShortcutTable::commandFor(event->key(), event->modifiers());
    if (command == ShortcutTable::Command::None)
        return false;
    // Holding the key of a command that does not repeat runs it once; the repeats are swallowed
    // here so that they do not reach the focused widget either.
    if (event->isAutoRepeat() && !ShortcutTable::repeats(command))
        return true;
    // The result is deliberately not passed on: a key of the table counts as handled even when a
    // covering panel kept its command from running.
    runShortcut(command);
    return true;
}

bool MainWidget::onWheel(QObject *watched, QWheelEvent *event)
{
    if (!belongsToWindow(watched) || shortcutsSuspended())
        return false;
    const ShortcutTable::Command command =
        ShortcutTable::commandForWheel(event->angleDelta().y(), event->modifiers());
    if (command == ShortcutTable::Command::None)
        return false;
    runShortcut(command);
    return true;
}

bool MainWidget::runShortcut(ShortcutTable::Command command)
{
    using C = ShortcutTable::Command;
    // Comes before the blocking tests below, because closing is what must still work while an
    // overlay or a panel blocks the rest.
    if (command == C::Close)
        return closeTopMost();
    // Under the recognition overlay or a covering panel the page is not the
    // teacher's to change.
    if (m_ocrOverlay)
        return false;
    // Only direct children are searched, so a covering panel has to be parented to the main window
    // itself to block the commands. Hidden panels do not count.
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->isVisible() && isCoveringPanel(widget))
            return false;
    }
    switch (command) {
    // click() does nothing on a disabled button, so the key obeys the same enabled state as the
    // mouse.
    case C::Undo:
        ui->toolBarMidLeft->undoButton()->click();
        return true;
    case C::Redo:
        ui->toolBarMidLeft->redoButton()->click();
        return true;
    case C::Move:
        return chooseToolByKey(ViewTool::Move);
    case C::Pen:
        return chooseToolByKey(ViewTool::Pen);
    case C::Eraser:
        return chooseToolByKey(ViewTool::Eraser);
    case C::Freeze:
        return toggleFreeze();
    case C::TurnLeft:
        onLeftRotate();
        return true;
    case C::TurnRight:
        onRightRotate();
        return true;
    case C::ZoomIn:
        onZoomIn();
        return true;
    case C::ZoomOut:
        onZoomOut();
        return true;
    case C::RestoreZoom:
        onRestoreScale();
        return true;
    case C::SaveMode:
        return ui->toolbarRight->enterSaveMode();
    case C::Photo:
        onTakingPhoto();
        return true;
    case C::Scan:
        // Switching on is refused with false when the live view does not show the camera;
        // switching off is not refused.
        return setScanning(!m_scanning);
    case C::PreviousPicture:
        return stepGalleryPicture(-1);
    case C::NextPicture:
        return stepGalleryPicture(1);
    // Close was dealt with above, and the key and wheel handlers return before calling with None.
    case C::None:
    case C::Close:
        break;
    }
    return false;
}

bool MainWidget::chooseToolByKey(ViewTool::Tool tool)
{
    // The toolbar's own buttons, so that the buttons show the tool; a second press
    // of the current tool's key does not open its panel as a second click would.
    if (ui->toolBarMidLeft->currentTool() == ViewTool::toolbarIndex(tool))
        return false;
    // Any tool other than pen and eraser ends at the move button. The casts give the branches one
    // common pointer type, which the conditional operator needs when the button classes differ.
    QAbstractButton *button = tool == ViewTool::Pen  ? static_cast<QAbstractButton *>(ui->toolBarMidLeft->penButton())
        : tool == ViewTool::Eraser ? static_cast<QAbstractButton *>(ui->toolBarMidLeft->eraserButton())
                                   : static_cast<QAbstractButton *>(ui->toolBarMidLeft->moveButton());
    button->click();
    return true;
}

bool MainWidget::toggleFreeze()
{
    e_FreezeFrame = !e_FreezeFrame;
    updateFreezeBadge();
    return true;
}

// Steps through the gallery on the live page only; a comparison page gives false.
bool MainWidget::stepGalleryPicture(int step)
{
    if (!onLivePage())
        return false;
    // The camera picture counts as position -1; otherwise the position is the id of the gallery
    // picture bound to the live view.
    const int current = liveViewUsesCamera() ? -1 : PaneTags::boundPictureId(ui->label_display);
    const int next = ShortcutTable::steppedPicture(current, ui->toolbarRight->pictureCount(), step);
    // An unchanged position means there is nowhere to step, so the picture on screen is not loaded
    // again.
    if (next == current)
        return false;
    return ui->toolbarRight->showPicture(next);
}

// Closes one thing per call, so repeated presses of Escape peel the layers off one by one. The
// recognition overlay goes first, whatever its place in the stack.
bool MainWidget::closeTopMost()
{
    if (m_ocrOverlay) {
        m_ocrOverlay->cancelByUser();
        return true;
    }
    // raise() moves a widget to the end of its parent's child list, so walking backwards meets the
    // topmost one first. The list is a live reference: each branch that closes something returns
    // at once, because closing may change the list under the loop.
    const QObjectList &stack = children(); // bottom to top
    for (int i = stack.size() - 1; i >= 0; --i) {
        auto *widget = qobject_cast<QWidget *>(stack.at(i));
        if (!widget || !widget->isVisible())
            continue;
        if (auto *about = qobject_cast<AboutUs *>(widget)) {
            // A message panel opened from this box is closed first and the box stays; the next
            // Escape removes the box. deleteLater() puts the deletion off until control is back in
            // the event loop, after this handler has finished.
            if (MsgWidget *panel = about->msgWidget())
                panel->closeButton()->click();
            else
                about->deleteLater();
            return true;
        }
        if (qobject_cast<OCRResultWidget *>(widget))
            return clickChild(widget, "pushButton_close");
        if (qobject_cast<ExportFileWidget *>(widget))
            return clickChild(widget, "pClose");
        // The branch hides just the list, not the main menu, which is left for the next Escape.
        if (widget == ui->menuDeviceList || widget == ui->menuResolutionList) {
            ui->menuMain->closeOpenList();
            widget->hide();
            return true;
        }
        if (widget == ui->menuMain) {
            ui->menuMain->hide();
            return true;
        }
        if (widget == ui->toolbarRight->imageMenu()) {
            ui->toolbarRight->hideMenu();
            return true;
        }
    }
    return false;
}
