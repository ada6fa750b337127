#pragma once

#include "toolkit/MessageSink.h"

#include <cstdio>
#include <cstdlib>

// A benchmark's message boxes: none is expected, so one ends the benchmark with its text.
class SilentMessages final : public rb::MessageSink {
 public:
  void show(QWidget *, const QString &text, rb::MessageIcon, const QString &) override { fail(text); }
  rb::Reply ask(QWidget *, const rb::Question &q) override {
    fail(q.text);
    return {};
  }
  rb::NameReply askName(QWidget *, const rb::NameRequest &request) override {
    fail(request.title);
    return {};
  }

 private:
  [[noreturn]] static void fail(const QString &text) {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    std::exit(2);
  }
};
