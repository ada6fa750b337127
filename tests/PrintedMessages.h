#pragma once

#include "toolkit/MessageSink.h"

#include <QHash>

#include <cstdio>

namespace rbtest {

// For the probe programs that a test runs as a process of its own: every message and
// question is printed as one line, "message|text|icon|title" or "question|kind|text|answer",
// and a question is answered as scripted for its kind (answer()), else with its Esc answer;
// a name dialog ("name|kind|title|close") as if closed by its close box.
class PrintedMessages final : public rb::MessageSink {
 public:
  void show(QWidget *, const QString &text, rb::MessageIcon icon, const QString &title) override {
    std::printf("message|%s|%s|%s\n", text.toUtf8().constData(),
                icon == rb::MessageIcon::Warning ? "warning" : "none", title.toUtf8().constData());
    std::fflush(stdout);
  }

  rb::Reply ask(QWidget *, const rb::Question &q) override {
    rb::Reply reply;
    reply.index = q.escapeIndex();
    if (const qsizetype scripted = q.answers.indexOf(m_answers.value(q.kind)); scripted >= 0)
      reply.index = int(scripted);
    reply.answer = q.answers.value(reply.index);
    std::printf("question|%s|%s|%s\n", q.kind.toUtf8().constData(), q.text.toUtf8().constData(),
                reply.answer.toUtf8().constData());
    std::fflush(stdout);
    return reply;
  }

  // Answered as the close box would: nothing is made.
  rb::NameReply askName(QWidget *, const rb::NameRequest &request) override {
    std::printf("name|%s|%s|close\n", request.kind.toUtf8().constData(), request.title.toUtf8().constData());
    std::fflush(stdout);
    return {};
  }

  // Every question of `kind` gets `answer` (a caption as the question offers it).
  void answer(const QString &kind, const QString &answer) { m_answers.insert(kind, answer); }

 private:
  QHash<QString, QString> m_answers;
};

}  // namespace rbtest
