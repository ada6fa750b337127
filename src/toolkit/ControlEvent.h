#pragma once

#include <QPointer>
#include <QScopedValueRollback>

#include <functional>

class QObject;

namespace rb {

class Dispatcher;

// The rule every control keeps for its events (a list's Click, a folder list's Change):
//  - a property set from code raises the event once, at once, nested: the handler has run
//    before the setter returns, and its failures reach the code that set the property;
//  - a change the user makes raises it as a step of the user's, whose failures the
//    window's dispatcher shows like any untrapped failure, instead of escaping into the
//    event loop;
//  - while the control adjusts its own parts (fills a list, moves its inner bar), the
//    signals that causes raise nothing.
class ControlEvent {
 public:
  ControlEvent(QObject *control, std::function<void()> raise);

  // A change made by code.
  void raise() const;
  // A change made by the user.
  void raiseByUser() const;
  // Any step the user starts in the control (a double-click opening a folder, which
  // sets a property and so raises its event from code): through the dispatcher.
  void userStep(const std::function<void()> &step) const;

  // Until the returned value goes, raise() and raiseByUser() do nothing.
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
