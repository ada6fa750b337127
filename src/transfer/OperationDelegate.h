#pragma once

class QWidget;

namespace rb {
class MessageSink;
class ProgressBar;
}  // namespace rb

namespace rb::transfer {

// What an operation needs of the window that runs it, given by the window's side: the
// owner its own windows belong to and the run guard holds, where its questions and
// messages go, and the bar when the options ask for one.
class OperationDelegate {
 public:
  virtual ~OperationDelegate() = default;
  virtual QWidget *owner() const = 0;
  virtual MessageSink &messages() const = 0;
  virtual ProgressBar &bar() const = 0;
};

}  // namespace rb::transfer
