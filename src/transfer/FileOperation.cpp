#include "FileOperation.h"

#include "FrmProgress.h"
#include "OperationWatch.h"
#include "TransferTexts.h"
#include "platform/NativePath.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/JobDelegate.h"
#include "toolkit/MessageSink.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/RunGuard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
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
QString operationText(OperationKind kind) { return TransferJob::Verb(kind) + QStringLiteral("中"); }

QString folderOf(const QByteArray &path) { return platform::NativePath(path).parent().text(); }

QString bareName(const QByteArray &path) { return platform::decodeName(platform::NativePath(path).name()); }

// "「a」「b」「c」", the first few of a list and how many more.
QString namedList(const QStringList &names, const QString &separator) {
  QStringList shown;
  for (int i = 0; i < names.size() && i < NamedAtMost; ++i) shown << names.at(i);
  QString text = shown.join(separator);
  if (names.size() > NamedAtMost)
    text += QStringLiteral("%1ほか %2 件").arg(separator).arg(names.size() - NamedAtMost);
  return text;
}

// Where a run that stops at failures stopped: which file, to where, why, and how many of
// the files were done.
Failure stopFailure(const TransferJob::Stopped &stop, OperationKind kind, int done, int total) {
  const QString source = platform::decodeName(stop.source), target = platform::decodeName(stop.target);
  const QString cause = stop.cause.isEmpty() ? Failure::causeText(stop.result) : stop.cause;
  const QString verb = TransferJob::Verb(kind);
  QString what;
  if (stop.copiedButKept)
    what = QStringLiteral(
               "ファイル「%1」は「%2」へコピーしましたが、元のファイルを削除できませんでした：%3\n"
               "このファイルは両方のフォルダーにあります。")
               .arg(source, target, cause);
  else if (kind == OperationKind::Delete)
    what = QStringLiteral("ファイル「%1」を削除できませんでした：%2").arg(source, cause);
  else
    what = QStringLiteral("ファイル「%1」を「%2」へ%3できませんでした：%4").arg(source, target, verb, cause);
  return Failure(Failure::fromFile(stop.result, QString()).number(),
                 what + QLatin1Char('\n') + DoneCountText(verb, total, done));
}

// Esc, pressed anywhere in the program while a run on the bar goes on, stops it; the run
// guard drops every other key. Made after the guard, so it sees the keys first.
class EscapeStops final : public QObject {
 public:
  explicit EscapeStops(JobProgress &progress) : m_progress(progress) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~EscapeStops() override { QCoreApplication::instance()->removeEventFilter(this); }

  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
      return false;
    m_progress.stoppedByUser = true;
    m_progress.transfer.cancel = true;
    return true;
  }

 private:
  JobProgress &m_progress;
};

// The bar follows the worker: every whole step in turn, and the part of the file under
// way between them; it never goes back.
void follow(ProgressBar &bar, const JobProgress &progress) {
  const int whole = progress.steps.load();
  for (int k = int(bar.Value()) + 1; k <= whole; ++k) bar.setValue(float(k));
  const float now = progress.stepValue();
  if (now > bar.Value() && now < float(whole + 1) && now <= bar.Max()) bar.setValue(now);
}

}  // namespace

FileOperation::FileOperation(JobDelegate &ui) : m_ui(ui) {}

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
            m_window && m_window->isVisible() ? static_cast<QWidget *>(m_window) : m_ui.window();
        reply = m_ui.messages().ask(parent, question);
        if (left >= 0) m_showLater.start(left);
      },
      Qt::BlockingQueuedConnection);
  return reply;
}

// The delete's question before anything is touched: only はい goes on.
bool FileOperation::deleteConfirmed(const OperationRequest &request, const OperationOptions &options) {
  const bool toTrash = options.removal == OperationOptions::Removal::Trash;
  Question q;
  q.kind = toTrash ? QStringLiteral("trash") : QStringLiteral("permanentDelete");
  const QString what = request.count() == 1 ? QStringLiteral("「%1」").arg(bareName(request.source(0)))
                                            : QStringLiteral("%1 個の項目").arg(request.count());
  q.text = toTrash ? QStringLiteral("%1をごみ箱に移動しますか？").arg(what)
                   : what + QStringLiteral("を") + DeleteForGoodQuestion;
  q.icon = toTrash ? MessageIcon::Question : MessageIcon::Warning;
  q.answers = {Captions::Yes, Captions::No};
  q.enterAnswer = toTrash ? 0 : 1;  // a delete for good is never the default
  q.escapeAnswer = 1;
  return m_ui.messages().ask(m_ui.window(), q).is(Captions::Yes);
}

OperationResult FileOperation::Run(const OperationRequest &request, const OperationOptions &options) {
  OperationResult result;
  RunGuard guard(m_ui.window());
  if (!guard.active()) return result;
  result.started = true;
  if (request.watch) request.watch->started(request, options);
  result.total = int(request.count());
  if (request.kind == OperationKind::Delete && result.total > 0 && !deleteConfirmed(request, options)) {
    result.aborted = true;
    return result;
  }

  // The bar refuses a Max of 0 (nothing selected): it is hidden again and the run goes
  // on over no file.
  ProgressBar *bar = options.progress == OperationOptions::Progress::Bar ? m_ui.bar() : nullptr;
  if (bar) {
    bar->setVisible(true);
    bar->setMin(0);
    if (const std::optional<Failure> refused = Dispatcher::Catch([&] { bar->setMax(float(result.total)); })) {
      if (refused->number() != Failure::InvalidPropertyValue) throw *refused;
      bar->setVisible(false);
    }
  }

  std::vector<QByteArray> sources;
  sources.reserve(request.count());
  for (size_t k = 0; k < request.count(); ++k) sources.push_back(request.source(k));
  const QByteArray target = request.kind == OperationKind::Delete
                                ? QByteArray()
                                : platform::NativePath::fromText(request.targetFolder).joined({}).bytes();
  JobProgress progress;
  TransferJob job(request.kind, options, sources, target, *this, progress, request.readers);
  runJob(job, progress, request.kind, options, sources, target);

  result.done = progress.filesDone.load();
  result.aborted = job.aborted();
  result.cancelled = progress.stoppedByUser.load();
  if (job.stopped())
    result.stop = stopFailure(*job.stopped(), request.kind, result.done, result.total);
  else if (result.cancelled)
    result.tell << Notice{CancelledText(TransferJob::Verb(request.kind), result.total, result.done),
                          MessageIcon::Information};
  afterwards(result, job, request.kind);
  if (bar) {
    follow(*bar, progress);
    bar->setValue(0);
    bar->setVisible(false);
  }
  return result;
}

// The job on a worker while the window paints and its progress shows: the progress
// window after half a second, or the bar that follows each step and hears Esc.
void FileOperation::runJob(TransferJob &job, JobProgress &progress, OperationKind kind,
                           const OperationOptions &options, const std::vector<QByteArray> &sources,
                           const QByteArray &target) {
  std::unique_ptr<QThread> worker(QThread::create([&] { job.run(); }));
  QEventLoop loop;
  connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  if (options.progress == OperationOptions::Progress::Bar) {
    ProgressBar &bar = *m_ui.bar();
    const EscapeStops escape(progress);
    QTimer ticks;
    ticks.setInterval(ProgressBar::PaintInterval);
    connect(&ticks, &QTimer::timeout, &bar, [&] { follow(bar, progress); });
    ticks.start();
    worker->start();
    loop.exec();
    worker->wait();
    return;
  }
  const QString from = sources.empty() ? QString() : folderOf(sources.front());
  const QString to = target.isEmpty() ? QString() : TransferJob::FolderText(target);
  m_showLater.setSingleShot(true);
  const QMetaObject::Connection showing = connect(&m_showLater, &QTimer::timeout, this, [&] {
    m_window = new FrmProgress(m_ui.window(), operationText(kind), sources, from, to, progress);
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
}

// What the questions did not say: files a move found where they were to go, and the
// failures skipped without a question once the user chose to skip them all.
void FileOperation::afterwards(OperationResult &result, const TransferJob &job, OperationKind kind) {
  const QStringList &notMoved = job.notMoved();
  if (notMoved.size() == 1)
    result.tell << Notice{
        QStringLiteral("「%1」は移動先と同じ場所にあるため、移動しませんでした。").arg(notMoved.front()),
        MessageIcon::Information};
  else if (notMoved.size() > 1)
    result.tell << Notice{
        QStringLiteral("次の %1 個のファイルは移動先と同じ場所にあるため、移動しませんでした：\n%2")
            .arg(notMoved.size())
            .arg(namedList(notMoved, QStringLiteral("、"))),
        MessageIcon::Information};
  const QStringList &skipped = job.skippedFailures();
  if (!skipped.isEmpty())
    result.tell << Notice{QStringLiteral("次の %1 件は%2できなかったため、スキップしました：\n%3")
                              .arg(skipped.size())
                              .arg(TransferJob::Verb(kind), namedList(skipped, QStringLiteral("\n"))),
                          MessageIcon::Warning};
}

}  // namespace rb::transfer
