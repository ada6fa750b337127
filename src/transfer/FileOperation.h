#pragma once

#include "FrmProgress.h"
#include "OperationOptions.h"
#include "OperationRequest.h"
#include "OperationResult.h"
#include "TransferJob.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "toolkit/JobDelegate.h"

namespace rb::transfer {

// The program's one file-operation engine: copy, move or delete a list of files as the
// options say. It runs under the run guard (the owner takes no input, keeps painting, no
// second run starts), the files handled on a worker thread, the questions asked through
// the delegate's message seam on this thread, the progress shown in the progress window
// or on the delegate's bar. A delete first asks whether to put the files into the trash
// (or to delete them for good). Run returns when the operation is over, with what it did
// and what the caller has to tell; it shows nothing once the files are done.
class FileOperation final : public QObject, public JobQuestions {
  Q_OBJECT

 public:
  explicit FileOperation(JobDelegate &ui);
  ~FileOperation() override;

  OperationResult Run(const OperationRequest &request, const OperationOptions &options);

  Reply ask(const Question &question) override;  // from the worker; waits for the answer

 private:
  bool deleteConfirmed(const OperationRequest &request, const OperationOptions &options);
  void runJob(TransferJob &job, JobProgress &progress, OperationKind kind, const OperationOptions &options,
              const std::vector<QByteArray> &sources, const QByteArray &target);
  void afterwards(OperationResult &result, const TransferJob &job, OperationKind kind);

  JobDelegate &m_ui;
  QPointer<FrmProgress> m_window;
  QTimer m_showLater;  // the progress window's half second, not counting time spent on a question
};

}  // namespace rb::transfer
