#pragma once

#include <QPointer>
#include <QScopedValueRollback>

#include <functional>

class QObject;

namespace rb {

class Dispatcher;

// The rule every control keeps for its events (a list's Click, a folder list's Change):
//  - only the user raises them: a property set from code raises nothing, and the code
//    that set it calls whatever must follow, as a plain call;
//  - a change the user makes raises the event as a step of the user's, whose failures the
//    window's dispatcher shows like any untrapped failure, instead of escaping into the
//    event loop;
//  - while the control adjusts its own parts (fills a list, moves its inner bar), the
//    signals that causes raise nothing.
class ControlEvent {
 public:
  ControlEvent(QObject *control, std::function<void()> raise);

  // A change made by the user.
  void raiseByUser() const;
  // Any step the user starts in the control (a double-click opening a folder, which
  // sets a property and so raises its event from code): through the dispatcher.
  void userStep(const std::function<void()> &step) const;

  // Until the returned value goes, raiseByUser() does nothing.
  [[nodiscard]] QScopedValueRollback<bool> quiet() { return QScopedValueRollback<bool>(m_quiet, true); }
  bool isQuiet() const { return m_quiet; }

  // A dispatcher of its own; without one, the control's window's (Dispatcher::For).
  void setDispatcher(Dispatcher *dispatcher);

 private:
  QObject *m_control;
  std::function<void()> m_raise;
  QPointer<Dispatcher> m_dispatcher;
  bool m_quiet = false;
};

}  // namespace rb
