#include "Window.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace rb {

void MoveTw(QWidget *control, double left, double top, double width, double height) {
  control->setGeometry(TwRect(left, top, width, height));
}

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

void CenterOnScreen(QWidget *window) {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect s = screen->geometry();
  const QSize own = window->frameGeometry().size();
  const float top = (float(Tw(s.height())) - float(Tw(own.height()))) / 2.0f;
  const float left = (float(Tw(s.width())) - float(Tw(own.width()))) / 2.0f;
  window->move(s.left() + Px(left), s.top() + Px(top));
}

QRect ScreenRectOf(const QWidget *window) {
  const QRect f = window->frameGeometry();
  return QRect(QPoint(f.left(), f.top()), QPoint(f.right() + 1, f.bottom() + 1));
}

}  // namespace rb
