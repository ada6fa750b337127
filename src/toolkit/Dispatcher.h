#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace rb {

class Failure;
class MessageSink;

// Runs event handlers so that no failure ends the program or goes unseen.
// trapped: a failure goes to ErrorReport (its description, OK, no icon, "Error").
// untrapped: a failure is shown with the program's title and the program goes on.
// Either way the handler ends at the failure and the steps already taken stay done.
//
// A dispatcher belongs to a window (it is a child object of it): the controls inside
// that window, and the dialogs it owns, find it with For().
class Dispatcher : public QObject {
  Q_OBJECT

 public:
  Dispatcher(MessageSink &messages, QWidget *owner);

  void trapped(const std::function<void()> &handler);
  void untrapped(const std::function<void()> &handler);

  void ErrorReport(const Failure &failure);

  // A message with the program's title and the warning icon, for what the user must
  // learn while the step goes on (entries a list had to leave out).
  void Tell(const QString &text);

  // The dispatcher of the nearest object up the parent chain that has one, or null.
  static Dispatcher *For(const QObject *object);

  // The failure a step ends with, as the dispatcher reports it (a C++ exception of
  // another kind becomes a Failure), or nothing when the step succeeds.
  static std::optional<Failure> Catch(const std::function<void()> &step);

 private:
  void run(const std::function<void()> &handler, bool trapped);

  MessageSink &m_messages;
  QWidget *m_owner;
};

}  // namespace rb
