#pragma once

#include "transfer/OperationDelegate.h"
#include "transfer/TransferRequest.h"

namespace rb {

class MainFormRenbanker;

// The main window as the file operations see it: their owner, the message seam for their
// questions, the bar below the left list. And where what a transfer command did is
// applied, as only the window's side may: the state fields, the lists read again, then
// what the command has to tell, and what stopped it (thrown, for the error report).
class TransferWindow final : public transfer::OperationDelegate {
 public:
  TransferWindow(MainFormRenbanker &w, MessageSink &messages) : m_w(w), m_messages(messages) {}

  QWidget *owner() const override;
  MessageSink &messages() const override { return m_messages; }
  ProgressBar &bar() const override;

  void Apply(const transfer::TransferResult &done);
  // What an operation has to tell, and what stopped it together with `alsoFailed`.
  void Tell(const transfer::OperationResult &done, const std::optional<Failure> &alsoFailed = {});

 private:
  MainFormRenbanker &m_w;
  MessageSink &m_messages;
};

}  // namespace rb
