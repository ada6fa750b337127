#include "Window.h"

#include "Twips.h"

#include <QWidget>

namespace rb {

void MoveFrameTo(QWidget *window, int left, int top) {
  // move() places the frame for top-level windows.
  window->move(left, top);
}

void CenterOverMainWindow(QWidget *dialog, const QWidget *mainWindow) {
  const QRect main = mainWindow->frameGeometry();
  QRect own = dialog->frameGeometry();
  // Before its first show a window has no frame yet: reckon with the main window's.
  if (!dialog->isVisible()) own.setSize(dialog->size() + (main.size() - mainWindow->size()));
  const float top = float(Tw(main.top())) + (float(Tw(main.height())) - float(Tw(own.height()))) / 2.0f;
  const float left = float(Tw(main.left())) + (float(Tw(main.width())) - float(Tw(own.width()))) / 2.0f;
  MoveFrameTo(dialog, Px(left), Px(top));
}

}  // namespace rb
