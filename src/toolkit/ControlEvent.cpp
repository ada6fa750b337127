#include "ControlEvent.h"

#include "Dispatcher.h"
#include "Failure.h"

#include <QtGlobal>

namespace rb {

ControlEvent::ControlEvent(QObject *control, std::function<void()> raise)
    : m_control(control), m_raise(std::move(raise)) {}

void ControlEvent::setDispatcher(Dispatcher *dispatcher) { m_dispatcher = dispatcher; }

void ControlEvent::raiseByUser() const {
  if (!m_quiet && m_raise) userStep(m_raise);
}

void ControlEvent::userStep(const std::function<void()> &step) const {
  if (Dispatcher *d = m_dispatcher ? m_dispatcher.data() : Dispatcher::For(m_control)) {
    d->untrapped(step);
    return;
  }
  // A control outside any window with a dispatcher (a test's bare control): the failure
  // is still told, though no window can show it.
  if (const std::optional<Failure> failed = Dispatcher::Catch(step))
    qWarning("%s", qPrintable(failed->description()));
}

}  // namespace rb
