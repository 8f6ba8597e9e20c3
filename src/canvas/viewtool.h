#pragma once
// The annotation tools as the main window hands them to its views
// (`GraphicsView::setUseType`, `CustomLabel::setViewTool`), and the drawing
// toolbar's own count of the same three buttons.
namespace ViewTool {

enum Tool : int { Move = 1, Pen = 2, Eraser = 3 };

// The drawing toolbar numbers its tool buttons from 0: move, pen, eraser.
constexpr int toolbarIndex(Tool tool) { return tool - Move; }

} // namespace ViewTool
