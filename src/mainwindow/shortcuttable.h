#pragma once
// The main window's keyboard commands: which key, with which modifiers, asks for
// which command, and the lines the about box lists under "快捷键". Free of widgets,
// so the whole table is checked without a window; a new command is one enum value
// and one row.
#include <QCoreApplication>
#include <QString>
#include <QVector>
#include <Qt>

class ShortcutTable
{
    Q_DECLARE_TR_FUNCTIONS(ShortcutTable)

public:
    enum class Command {
        None,
        Undo,
        Redo,
        Pen,
        Eraser,
        Move,
        Freeze,
        TurnLeft,
        TurnRight,
        ZoomIn,
        ZoomOut,
        RestoreZoom,
        SaveMode,
        Photo,
        Close,
        PreviousPicture,
        NextPicture,
        Scan,
    };

    struct Binding
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        Command command;
    };

    // One line of the about box: the keys as printed and what they do.
    struct Line
    {
        QString keys;
        QString action;
    };

    // The command of a key press. Shift and the keypad flag count only where a row
    // asks for them ("+" is Shift+= on many keyboards); Ctrl, Alt and Meta always count.
    static Command commandFor(int key, Qt::KeyboardModifiers modifiers);
    // A wheel turn zooms only with Ctrl held (the plain wheel belongs to the view).
    static Command commandForWheel(int angleDeltaY, Qt::KeyboardModifiers modifiers);
    // Holding a key repeats only commands that step (zoom, undo, redo); a held "F"
    // must not take a photo per repeat.
    static bool repeats(Command command);

    // The picture a step through the gallery lands on: pictures 0..count-1 with the
    // camera (-1) between the last and the first, the order a presenter remote's
    // page keys walk.
    static int steppedPicture(int current, int count, int step);

    static const QVector<Binding> &bindings();
    static QVector<Line> lines();
    // The lines joined for the about box, one per row.
    static QString aboutText();
};
