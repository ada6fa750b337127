#pragma once

#include "MessageSink.h"

namespace rb {

// The real message boxes and questions: a MessageDialog, modal, over the parent.
class QtMessageSink final : public MessageSink {
 public:
  void show(QWidget *parent, const QString &text, MessageIcon icon, const QString &title) override;
  Reply ask(QWidget *parent, const Question &question) override;
  NameReply askName(QWidget *parent, const NameRequest &request) override;
};

}  // namespace rb
