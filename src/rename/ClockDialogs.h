#pragma once

#include "ClockQuestions.h"

namespace rb {
class MessageSink;
}

namespace rb::rename {

// The real カメラの時計合わせ: FrmCameraClock, modal over the parent, telling what it cannot
// take through the message seam.
class ClockDialogs final : public ClockQuestions {
 public:
  explicit ClockDialogs(MessageSink &messages) : m_messages(messages) {}
  ClockReply askClocks(QWidget *parent, const ClockRequest &request) override;

 private:
  MessageSink &m_messages;
};

}  // namespace rb::rename
