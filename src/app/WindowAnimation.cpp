#include "WindowAnimation.h"

#include "MainFormState.h"
#include "platform/WindowEffect.h"
#include "toolkit/Window.h"

#include <QWidget>

namespace rb {

void AnimateOpening(QWidget &window, MainFormState &state) {
  state.AnimRectTo = ScreenRectOf(&window);
  const QRect &to = state.AnimRectTo;
  state.AnimRectFrom = QRect(QPoint(to.right(), to.bottom()), QPoint(to.left(), to.top()));
  platform::animateWindowRects(quintptr(window.winId()), state.AnimRectFrom, state.AnimRectTo);
}

void AnimateClosing(QWidget &window, MainFormState &state) {
  state.AnimRectFrom = ScreenRectOf(&window);
  state.AnimRectTo = QRect(QPoint(0, 0), QPoint(0, 0));
  platform::animateWindowRects(quintptr(window.winId()), state.AnimRectFrom, state.AnimRectTo);
}

}  // namespace rb
