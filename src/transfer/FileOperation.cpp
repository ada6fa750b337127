#include "FileOperation.h"

#include "FrmProgress.h"
#include "TransferTexts.h"
#include "toolkit/MessageSink.h"
#include "toolkit/RunGuard.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace rb::transfer {

namespace {

// The window shows only when an operation lasts; a quick one is over before the eye
// could read it.
constexpr int ProgressDelayMs = 500;
constexpr int NamedAtMost = 10;

// "コピー中", "移動中", "削除中".
QString operationText(TransferJob::Kind kind) { return TransferJob::Verb(kind) + QStringLiteral("中"); }

QString folderOf(const QByteArray &path) {
  const qsizetype slash = path.lastIndexOf('/');
  return platform::decodeName(slash <= 0 ? QByteArray("/") : path.left(slash));
}

// "「a」「b」「c」", the first few of a list and how many more.
QString namedList(const QStringList &names, const QString &separator) {
  QStringList shown;
  for (int i = 0; i < names.size() && i < NamedAtMost; ++i) shown << names.at(i);
  QString text = shown.join(separator);
  if (names.size() > NamedAtMost)
    text += QStringLiteral("%1ほか %2 件").arg(separator).arg(names.size() - NamedAtMost);
  return text;
}

}  // namespace

FileOperation::FileOperation(QWidget *owner, MessageSink &messages) : m_owner(owner), m_messages(messages) {}

FileOperation::~FileOperation() = default;

Reply FileOperation::ask(const Question &question) {
  Reply reply;
  QMetaObject::invokeMethod(
      this,
      [&] {
        // While the user reads a question the progress window must not come up over it:
        // its half second waits, and a shown window is the question's parent, so the
        // question stays in front of it.
        const int left = m_showLater.isActive() ? m_showLater.remainingTime() : -1;
        m_showLater.stop();
        QWidget *parent =
            m_window && m_window->isVisible() ? static_cast<QWidget *>(m_window) : m_owner.data();
        reply = m_messages.ask(parent, question);
        if (left >= 0) m_showLater.start(left);
      },
      Qt::BlockingQueuedConnection);
  return reply;
}

FileOperation::Result FileOperation::Run(TransferJob::Request request) {
  RunGuard guard(m_owner);
  if (!guard.active()) return {};

  const std::vector<QByteArray> sources = request.sources;  // shared, not copied
  const QString from = request.sources.empty() ? QString() : folderOf(request.sources.front());
  const QString to = TransferJob::FolderText(request.targetFolder);
  const TransferJob::Kind kind = request.kind;

  JobProgress progress;
  TransferJob job(std::move(request), *this, progress);
  std::unique_ptr<QThread> worker(QThread::create([&] { job.run(); }));
  QEventLoop loop;
  connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  m_showLater.setSingleShot(true);
  const QMetaObject::Connection showing = connect(&m_showLater, &QTimer::timeout, this, [&] {
    m_window = new FrmProgress(m_owner, operationText(kind), sources, from, to, progress);
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->show();
  });
  m_showLater.start(ProgressDelayMs);
  worker->start();
  loop.exec();
  worker->wait();
  m_showLater.stop();
  disconnect(showing);
  delete m_window.data();

  const Result result{true, job.aborted(), progress.filesDone.load()};
  if (progress.stoppedByUser)
    m_messages.show(m_owner, CancelledText(TransferJob::Verb(kind), int(sources.size()), result.done),
                    MessageIcon::Information, QString());
  reportAfterwards(job, kind);
  return result;
}

// What the questions did not say: files a move found where they were to go, and the
// failures skipped without a question once the user chose to skip them all.
void FileOperation::reportAfterwards(const TransferJob &job, TransferJob::Kind kind) {
  const QStringList &notMoved = job.notMoved();
  if (notMoved.size() == 1)
    m_messages.show(
        m_owner,
        QStringLiteral("「%1」は移動先と同じ場所にあるため、移動しませんでした。").arg(notMoved.front()),
        MessageIcon::Information, QString());
  else if (notMoved.size() > 1)
    m_messages.show(
        m_owner,
        QStringLiteral("次の %1 個のファイルは移動先と同じ場所にあるため、移動しませんでした：\n%2")
            .arg(notMoved.size())
            .arg(namedList(notMoved, QStringLiteral("、"))),
        MessageIcon::Information, QString());
  const QStringList &skipped = job.skippedFailures();
  if (!skipped.isEmpty())
    m_messages.show(m_owner,
                    QStringLiteral("次の %1 件は%2できなかったため、スキップしました：\n%3")
                        .arg(skipped.size())
                        .arg(TransferJob::Verb(kind), namedList(skipped, QStringLiteral("\n"))),
                    MessageIcon::Warning, QString());
}

}  // namespace rb::transfer
