#pragma once

#include "FrmProgress.h"
#include "TransferJob.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace rb {
class MessageSink;
}

namespace rb::transfer {

// A transfer job run as the file operation of the program: under the run guard (the
// owner takes no input, keeps painting, no second run starts), the files handled on a
// worker thread, the progress window after half a second, the questions asked through
// the message seam on this thread. Run returns when the operation is over.
class FileOperation final : public QObject, public JobQuestions {
  Q_OBJECT

 public:
  FileOperation(QWidget *owner, MessageSink &messages);
  ~FileOperation() override;

  // What an operation did.
  struct Result {
    bool started = false;  // false: another run was under way, nothing was touched
    bool aborted = true;   // anything not done (cancelled, skipped, failed)
    int done = 0;          // files copied, moved or deleted
  };
  Result Run(TransferJob::Request request);

  Reply ask(const Question &question) override;  // from the worker; waits for the answer

  // The progress window while it is shown (null before the first half second).
  FrmProgress *progressWindow() const { return m_window; }

 private:
  void reportAfterwards(const TransferJob &job, TransferJob::Kind kind);

  QPointer<QWidget> m_owner;
  MessageSink &m_messages;
  QPointer<FrmProgress> m_window;
  QTimer m_showLater;  // the progress window's half second, not counting time spent on a question
};

}  // namespace rb::transfer
