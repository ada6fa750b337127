#pragma once

#include <QRect>
#include <QtGlobal>

// The caption animation of the main window's opening and closing: looks only.
// Where the platform has no such effect it does nothing; it never takes long.
namespace rb::platform {

void animateWindowRects(quintptr nativeHandle, const QRect &from, const QRect &to);

}  // namespace rb::platform
