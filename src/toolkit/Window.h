#pragma once

#include <QRect>

class QWidget;

namespace rb {

// A dialog's load step: over the main window's middle, top first, then left, in twips
// (outer frames), computed in single precision.
void CenterOverMainWindow(QWidget *dialog, const QWidget *mainWindow);

// The main window's place at start: centred on its screen, top first, then left, in
// twips (the outer frame), computed in single precision.
void CenterOnScreen(QWidget *window);

// A window's screen rectangle as the window system gives it: the outer frame's edges,
// right and bottom just outside it.
QRect ScreenRectOf(const QWidget *window);

// Places a control at left, top with width × height, all in twips.
void MoveTw(QWidget *control, double left, double top, double width, double height);

// Places a top-level window by the outer frame's top-left corner, in pixels.
void MoveFrameTo(QWidget *window, int left, int top);

}  // namespace rb
