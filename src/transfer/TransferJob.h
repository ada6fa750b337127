#pragma once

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
}

namespace rb::transfer {

// What a running job shares with the window that shows its progress; read from any
// thread while the job writes it.
struct JobProgress {
  platform::TransferProgress transfer;  // bytes done (copies as they write, moves as they go); cancel
  std::atomic<qint64> totalBytes{0};
  std::atomic<int> totalFiles{0};
  std::atomic<int> filesDone{0};
  std::atomic<int> current{-1};            // index of the file under way
  std::atomic<bool> stoppedByUser{false};  // from the progress window (キャンセル, Esc, the close box)
};

// Where a job's questions go: answered on the thread of the windows while the job waits.
class JobQuestions {
 public:
  virtual ~JobQuestions() = default;
  virtual Reply ask(const Question &question) = 0;
};

// One file operation over a list of files, run on a worker thread: copy or move into a
// folder (with the replace and error questions), or delete (into the trash, or for good).
// Nothing is counted as done that was not done; every failure is either answered by the
// user or, when the user chose to skip all failures, listed in skippedFailures().
class TransferJob {
 public:
  enum class Kind { Copy, Move, Trash, Remove };

  struct Request {
    Kind kind = Kind::Copy;
    std::vector<QByteArray> sources;  // full native names, in list order
    QByteArray targetFolder;          // copy and move: native, as the record names it (a closing "/")
  };

  TransferJob(Request request, JobQuestions &questions, JobProgress &progress);
  ~TransferJob();

  void run();

  // After run():
  bool aborted() const { return m_aborted; }                  // cancelled, or anything not done
  const QStringList &notMoved() const { return m_notMoved; }  // moves onto themselves
  const QStringList &skippedFailures() const { return m_skippedFailures; }

  // The verb of the operation in questions ("コピー", "移動", "削除").
  static QString Verb(Kind kind);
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
  Step chooseTarget(const Planned &p, QByteArray &target, platform::WhenTaken &whenTaken);
  Reply replaceAnswer(const Planned &p, const QByteArray &target, bool folder);
  bool taken(const QByteArray &name) const;
  void flushCopies();
  Step failed(const platform::FileResult &result, const QString &what);
  Step permanentDeleteAnswer(const Planned &p, const platform::FileResult &cause);
  void done(const Planned &p);
  void dropBytes(qint64 bytes);
  bool cancelled() const;
  Reply ask(const Question &question);

  Request m_r;
  QString m_targetText;  // the target folder as shown
  JobQuestions &m_questions;
  JobProgress &m_progress;
  bool m_aborted = false;
  QStringList m_notMoved, m_skippedFailures;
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
