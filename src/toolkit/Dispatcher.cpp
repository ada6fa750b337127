/*
 * Runs handlers behind a single catch point and turns whatever they throw into a Failure shown
 * through the message sink. Both public ways in share run, which asks Catch for the outcome and
 * differs only in the message's title and icon.
 */
#include "Dispatcher.h"

#include "Failure.h"
#include "MessageSink.h"
#include "MessageTexts.h"

#include <QWidget>

#include <new>

namespace rb {

Dispatcher::Dispatcher(MessageSink &messages, QWidget *owner)
    : QObject(owner), m_messages(messages), m_owner(owner) {}

void Dispatcher::ErrorReport(const Failure &failure) {
  m_messages.show(m_owner, failure.description(), MessageIcon::None, MessageTexts::ErrorTitle);
}

void Dispatcher::Tell(const QString &text) {
  m_messages.show(m_owner, text, MessageIcon::Warning, ProgramTitle());
}

void Dispatcher::trapped(const std::function<void()> &handler) { run(handler, true); }
void Dispatcher::untrapped(const std::function<void()> &handler) { run(handler, false); }

std::optional<Failure> Dispatcher::Catch(const std::function<void()> &step) {
  // Failure and bad_alloc derive from std::exception, so their clauses must come before the
  // general one, which would otherwise replace their number and text.
  try {
    step();
    return std::nullopt;
  } catch (const Failure &f) {
    return f;
  } catch (const std::bad_alloc &) {
    return Failure(Failure::OutOfMemory, QStringLiteral("メモリが不足しています"));
  } catch (const std::exception &e) {
    return Failure(Failure::PathFileAccess, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    return Failure(Failure::PathFileAccess, QStringLiteral("予期しないエラーが発生しました"));
  }
}

void Dispatcher::run(const std::function<void()> &handler, bool trapped) {
  const std::optional<Failure> failed = Catch(handler);
  if (!failed) return;
  if (trapped)
    ErrorReport(*failed);
  else
    m_messages.show(m_owner, failed->description(), MessageIcon::Warning, ProgramTitle());
}

Dispatcher *Dispatcher::For(const QObject *object) {
  // Starts at the object itself; looking at direct children only keeps a dispatcher nested deeper,
  // in another window's subtree, from being picked.
  for (const QObject *at = object; at; at = at->parent())
    if (auto *d = at->findChild<Dispatcher *>(QString(), Qt::FindDirectChildrenOnly)) return d;
  return nullptr;
}

}  // namespace rb
