#pragma once

#include "MessageSink.h"

#include <functional>

class QWidget;

namespace rb {

class Failure;

// Runs event handlers so that no failure ends the program or goes unseen.
// trapped: a failure goes to ErrorReport (its description, OK, no icon, "Error").
// untrapped: a failure is shown with the program's title and the program goes on.
// Either way the handler ends at the failure and the steps already taken stay done.
class Dispatcher {
 public:
  Dispatcher(MessageSink &messages, QWidget *owner) : m_messages(messages), m_owner(owner) {}

  void trapped(const std::function<void()> &handler);
  void untrapped(const std::function<void()> &handler);

  void ErrorReport(const Failure &failure);
  MessageSink &messages() { return m_messages; }
  QWidget *owner() const { return m_owner; }

 private:
  void run(const std::function<void()> &handler, bool trapped);

  MessageSink &m_messages;
  QWidget *m_owner;
};

}  // namespace rb
