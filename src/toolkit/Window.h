#pragma once

class QWidget;

namespace rb {

// A dialog's load step: over the main window's middle, top first, then left, in twips
// (outer frames), computed in single precision.
void CenterOverMainWindow(QWidget *dialog, const QWidget *mainWindow);

// Places a top-level window by the outer frame's top-left corner, in pixels.
void MoveFrameTo(QWidget *window, int left, int top);

}  // namespace rb
