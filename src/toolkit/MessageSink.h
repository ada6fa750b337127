#pragma once

#include "Question.h"

#include <QString>

class QWidget;

// What waits for a person: the program's one way to tell the user something, or to ask,
// and wait. Windows receive a sink at construction, so tests can answer for the user and
// record what would have been shown.
//
// Each kind of request is one method here, with the real dialog behind it and an answer
// from the test double's script.
namespace rb {

inline const QString &ProgramTitle() {
  static const QString title = QStringLiteral("Renbanker");
  return title;
}

class MessageSink {
 public:
  virtual ~MessageSink() = default;

  // An OK-only message box; returns when the user has closed it. An empty title shows
  // the program's title.
  virtual void show(QWidget *parent, const QString &text, MessageIcon icon, const QString &title) = 0;

  // A question with its answers; returns when the user has answered. Esc and the close
  // box give the question's Esc answer.
  virtual Reply ask(QWidget *parent, const Question &question) = 0;

  // A name typed into the request's dialog; returns when the dialog has gone.
  virtual NameReply askName(QWidget *parent, const NameRequest &request) = 0;
};

}  // namespace rb
