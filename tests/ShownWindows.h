#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

// The program's windows of one kind on the screen (the progress window, the notice, the
// zoom window), as the user sees them.
namespace rbtest {

template <class Window>
QList<Window *> ShownWindows() {
  QList<Window *> shown;
  for (QWidget *top : QApplication::topLevelWidgets())
    if (auto *w = qobject_cast<Window *>(top); w && w->isVisible()) shown << w;
  return shown;
}

// The one on the screen, or null.
template <class Window>
Window *ShownWindow() {
  const QList<Window *> shown = ShownWindows<Window>();
  return shown.isEmpty() ? nullptr : shown.front();
}

}  // namespace rbtest
