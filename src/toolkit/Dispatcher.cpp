#include "Dispatcher.h"

#include "Failure.h"

#include <new>

namespace rb {

void Dispatcher::ErrorReport(const Failure &failure) {
  m_messages.show(m_owner, failure.description(), MessageIcon::None, QStringLiteral("Error"));
}

void Dispatcher::trapped(const std::function<void()> &handler) { run(handler, true); }
void Dispatcher::untrapped(const std::function<void()> &handler) { run(handler, false); }

void Dispatcher::run(const std::function<void()> &handler, bool trapped) {
  try {
    handler();
    return;
  } catch (const Failure &f) {
    if (trapped)
      ErrorReport(f);
    else
      m_messages.show(m_owner, f.description(), MessageIcon::Warning, ProgramTitle());
  } catch (const std::bad_alloc &) {
    const Failure f(Failure::OutOfMemory, QStringLiteral("メモリが不足しています"));
    trapped ? ErrorReport(f)
            : m_messages.show(m_owner, f.description(), MessageIcon::Warning, ProgramTitle());
  } catch (const std::exception &e) {
    const Failure f(Failure::PathFileAccess, QString::fromLocal8Bit(e.what()));
    trapped ? ErrorReport(f)
            : m_messages.show(m_owner, f.description(), MessageIcon::Warning, ProgramTitle());
  }
}

}  // namespace rb
