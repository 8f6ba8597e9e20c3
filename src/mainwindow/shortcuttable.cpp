/*
 * Looks up key presses and Ctrl+wheel turns in one constant table and says which commands a held
 * key may repeat. The table, built on first use, is the only thing kept between calls. A gallery
 * step treats the pictures and the camera as one ring. The about box text comes from a separate
 * list, so a changed binding needs its line there changed by hand.
 */
#include "mainwindow/shortcuttable.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
using C = ShortcutTable::Command;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlwaysCounted = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
} // namespace

const QVector<ShortcutTable::Binding> &ShortcutTable::bindings()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const QVector<Binding> table{
        {Qt::Key_Z, kCtrl, C::Undo},
        {Qt::Key_Y, kCtrl, C::Redo},
        {Qt::Key_Z, kCtrlShift, C::Redo},
        {Qt::Key_P, kNone, C::Pen},
        {Qt::Key_E, kNone, C::Eraser},
        {Qt::Key_M, kNone, C::Move},
        {Qt::Key_Space, kNone, C::Freeze},
        {Qt::Key_Left, kNone, C::TurnLeft},
        {Qt::Key_Right, kNone, C::TurnRight},
        {Qt::Key_Plus, kNone, C::ZoomIn},
        {Qt::Key_Equal, kNone, C::ZoomIn},
        {Qt::Key_Minus, kNone, C::ZoomOut},
        {Qt::Key_0, kNone, C::RestoreZoom},
        {Qt::Key_S, kCtrl, C::SaveMode},
        {Qt::Key_F, kNone, C::Photo},
        {Qt::Key_S, kNone, C::Scan},
        {Qt::Key_Escape, kNone, C::Close},
        {Qt::Key_PageUp, kNone, C::PreviousPicture},
        {Qt::Key_PageDown, kNone, C::NextPicture},
    };
    return table;
}

ShortcutTable::Command ShortcutTable::commandFor(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers counted = modifiers & kAlwaysCounted;
    const Qt::KeyboardModifiers withShift = modifiers & (kAlwaysCounted | Qt::ShiftModifier);
    // A row that names Shift wins over the same key without it (Ctrl+Shift+Z).
    for (const Binding &binding : bindings()) {
        if (binding.key == key && binding.modifiers == withShift)
            return binding.command;
    }
    // Second pass with Shift dropped: Shift with "+" finds no row above, is reduced to no
    // modifiers here and gives ZoomIn. Ctrl with "+" keeps its Ctrl and matches nothing.
    for (const Binding &binding : bindings()) {
        if (binding.key == key && binding.modifiers == counted)
            return binding.command;
    }
    return C::None;
}

ShortcutTable::Command ShortcutTable::commandForWheel(int angleDeltaY, Qt::KeyboardModifiers modifiers)
{
    // Among the counted modifiers only Ctrl may be held: Ctrl+Alt gives None, Ctrl+Shift still
    // zooms. A zero delta has no direction to zoom in.
    if ((modifiers & kAlwaysCounted) != kCtrl || angleDeltaY == 0)
        return C::None;
    return angleDeltaY > 0 ? C::ZoomIn : C::ZoomOut;
}

bool ShortcutTable::repeats(Command command)
{
    switch (command) {
    case C::ZoomIn:
    case C::ZoomOut:
    case C::Undo:
    case C::Redo:
        return true;
    default:
        return false;
    }
}

int ShortcutTable::steppedPicture(int current, int count, int step)
{
    if (count <= 0)
        return -1;
    // Positions 0..count on a ring, the camera at position count.
    const int ring = count + 1;
    // Any index outside 0..count-1 counts as the camera, not just -1.
    const int position = current >= 0 && current < count ? current : count;
    // The second modulo lifts a negative remainder, since % keeps the sign in C++. With 3 pictures
    // the ring is 4: from picture 0, step -1 gives -1, then 3, the camera; from the camera, step 1
    // gives 4, then 0.
    const int next = ((position + step) % ring + ring) % ring;
    return next == count ? -1 : next;
}

QVector<ShortcutTable::Line> ShortcutTable::lines()
{
    // Translated at each call, so the texts follow the translator installed at that moment.
    return {
        {QStringLiteral("Ctrl+Z / Ctrl+Y"), tr("撤销 / 重做")},
        {QStringLiteral("P / E / M"), tr("画笔 / 橡皮擦 / 移动")},
        {tr("空格"), tr("定格 / 实时")},
        {QStringLiteral("← / →"), tr("向左 / 向右旋转")},
        {tr("+ / −、Ctrl+滚轮"), tr("放大 / 缩小")},
        {QStringLiteral("0"), tr("还原大小")},
        {QStringLiteral("Ctrl+S"), tr("保存图片")},
        {QStringLiteral("F"), tr("拍照")},
        {QStringLiteral("S"), tr("扫描")},
        // Served by the camera settings and the recorder, not by this table's bindings.
        {QStringLiteral("H / V"), tr("左右镜像 / 上下翻转")},
        {QStringLiteral("Ctrl+R"), tr("开始 / 停止录制")},
        {QStringLiteral("Esc"), tr("关闭菜单、面板或文字识别")},
        {QStringLiteral("PageUp / PageDown"), tr("上一张 / 下一张图片，最后一张之后回到摄像头")},
    };
}

QString ShortcutTable::aboutText()
{
    QStringList rows;
    for (const Line &line : lines())
        rows << line.keys + QStringLiteral("  ") + line.action;
    return rows.join(QLatin1Char('\n'));
}
