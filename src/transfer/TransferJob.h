#pragma once

#include "OperationOptions.h"
#include "OperationRequest.h"
#include "platform/FileTransfer.h"
#include "toolkit/Question.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace rb::platform {
class CopyBatch;
class FolderHandle;
struct NameRules;
}  // namespace rb::platform

namespace rb::transfer {

// What a running job shares with what shows its progress; read from any thread while
// the job writes it.
struct JobProgress {
  platform::TransferProgress transfer;  // bytes done (copies as they write, moves as they go); cancel
  std::atomic<qint64> totalBytes{0};
  std::atomic<int> totalFiles{0};
  std::atomic<int> filesDone{0};
  std::atomic<int> steps{0};               // files handled: written (named or waiting) or renamed
  std::atomic<int> current{-1};            // index of the file under way
  std::atomic<bool> stoppedByUser{false};  // キャンセル, Esc, the close box

  // Steps done, and the part of the file under way: below the next whole step, so that
  // step is still set when it comes.
  float stepValue() const;
};

// Where a job's questions go: answered on the thread of the windows while the job waits.
class JobQuestions {
 public:
  virtual ~JobQuestions() = default;
  virtual Reply ask(const Question &question) = 0;
};

// One file operation over a list of files, run on a worker thread: copy or move into a
// folder, or delete (into the trash, or for good), as its options say. Nothing is counted
// as done that was not done; every failure is answered by the user, listed in
// skippedFailures() (the user chose to skip them all), or is the stop (Errors::Stop).
class TransferJob {
 public:
  // The file a run stopped at, and why (Errors::Stop).
  struct Stopped {
    QByteArray source, target;  // full native names; no target for a delete
    platform::FileResult result;
    bool copiedButKept = false;  // a move whose copy has its name but whose source stayed
    QString cause;               // "": the cause of `result`
  };

  // sources: full native names, in list order; targetFolder: native, with a closing "/".
  // readers: where the replace question's pictures Qt cannot read are read.
  TransferJob(OperationKind kind, const OperationOptions &options, std::vector<QByteArray> sources,
              QByteArray targetFolder, JobQuestions &questions, JobProgress &progress,
              readers::ReaderPool *readers = nullptr);
  ~TransferJob();

  void run();

  // After run():
  bool aborted() const { return m_aborted; }                  // cancelled, or anything not done
  const QStringList &notMoved() const { return m_notMoved; }  // moves onto themselves
  const QStringList &skippedFailures() const { return m_skippedFailures; }
  const std::optional<Stopped> &stopped() const { return m_stopped; }

  // The verb of the operation in questions ("コピー", "移動", "削除").
  static QString Verb(OperationKind kind);
  // A folder as the user reads it: without a closing "/" (the root stays "/").
  static QString FolderText(const QByteArray &folder);

 private:
  struct Planned {
    int index = 0;
    QByteArray source, name;  // full native name, bare native name
    qint64 size = 0;
  };
  enum class Step { Go, Skip, Stop };

  void transfer();
  bool renamesOnly() const;
  void remove();
  bool precheck(std::vector<Planned> &planned);
  bool openTarget(platform::FolderHandle &folder, const Planned &first);
  QString refusalOf(const Planned &p, const platform::NameRules &rules,
                    const std::optional<QSet<QByteArray>> &taken, platform::FileResult &result) const;
  Step chooseTarget(const Planned &p, QByteArray &target, platform::WhenTaken &whenTaken);
  Reply replaceAnswer(const Planned &p, const QByteArray &target, bool folder);
  bool taken(const QByteArray &name) const;
  void flushCopies();
  Step failed(const platform::FileResult &result, const QString &what, Stopped where);
  Step cannot(const platform::FileResult &result, const Planned &p, const QByteArray &target);
  Step permanentDeleteAnswer(const Planned &p, const platform::FileResult &cause);
  void done(const Planned &p);
  void stepDone();
  void dropBytes(qint64 bytes);
  bool halted() const;
  Reply ask(const Question &question);

  OperationKind m_kind;
  OperationOptions m_options;
  std::vector<QByteArray> m_sources;
  QByteArray m_targetFolder;
  QString m_targetText;  // the target folder as shown
  JobQuestions &m_questions;
  readers::ReaderPool *m_readers;
  JobProgress &m_progress;
  bool m_aborted = false;
  QStringList m_notMoved, m_skippedFailures;
  std::optional<Stopped> m_stopped;
  std::optional<Reply> m_replaceForAll, m_permanentForAll;
  bool m_skipAllFailures = false;
  QSet<QByteArray> m_claimed;  // target names given in this run
  struct Waiting {
    Planned planned;
    QByteArray target;
  };
  std::vector<Waiting> m_waiting;  // copies waiting in the batch, by tag
  std::unique_ptr<platform::CopyBatch> m_batch;
};

}  // namespace rb::transfer
