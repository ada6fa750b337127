#include "QuickTransfer.h"

#include "TransferJob.h"
#include "TransferTexts.h"
#include "platform/CopyBatch.h"
#include "platform/FileSystem.h"
#include "platform/FileTransfer.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/Failure.h"
#include "toolkit/FolderText.h"
#include "toolkit/MessageSink.h"
#include "toolkit/MessageTexts.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/RunGuard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace rb::transfer {

using platform::FileError;
using platform::FileResult;
using platform::WhenTaken;

namespace {

// One selected entry of the left list, by its native name so that a name that is not
// valid text is still reached.
struct Entry {
  int index;  // among the selected entries, in list order
  QByteArray name;
  bool taken;  // the right folder had the name when the pass began
};

// The two full names of an entry.
struct Names {
  QByteArray source, target;
};

// Where and why a pass stopped.
struct Stop {
  const Entry *entry;
  FileResult result;
  bool copiedButKept = false;  // a move whose copy is complete but whose source stayed
  QString cause;               // "" : the cause of `result`
};

QString verbOf(bool move) {
  return TransferJob::Verb(move ? TransferJob::Kind::Move : TransferJob::Kind::Copy);
}

// The names the right folder holds now, read once rather than looked up file by file;
// nothing when it cannot be read (then every name counts as taken).
std::optional<QSet<QByteArray>> namesIn(const QString &folder) {
  platform::FolderEntries entries;
  if (!platform::readFolder(folder, entries).ok()) return std::nullopt;
  QSet<QByteArray> names;
  names.reserve(qsizetype(entries.files.size() + entries.folders.size() + entries.unexamined.size()));
  for (const QByteArray &n : entries.files) names.insert(n);
  for (const QByteArray &n : entries.folders) names.insert(n);
  for (const auto &u : entries.unexamined) names.insert(u.name);
  return names;
}

// What a plan can tell before it touches a file: a target that is the source itself
// (both panes on one folder, a link to the source), or a folder that holds the name.
std::optional<Stop> refusedBeforehand(const std::vector<Entry> &entries, const QByteArray &from,
                                      const QByteArray &to) {
  for (const Entry &e : entries) {
    if (!e.taken) continue;
    platform::FileFacts target, source;
    if (!platform::fileFacts(to + e.name, target).ok()) continue;  // a dangling link: replaced
    if (target.isFolder)
      return Stop{&e, FileResult::fromErrno(EISDIR), false, QStringLiteral("同じ名前のフォルダーがあります")};
    if (platform::fileFacts(from + e.name, source).ok() && source.id == target.id) {
      FileResult same;
      same.error = FileError::SameFile;
      return Stop{&e, same, false, {}};
    }
  }
  return std::nullopt;
}

// Copies (and across file systems, moves) waiting in a batch to be flushed and named
// together, the way a long list is written fastest; each is done once it has its name.
class Waiting {
 public:
  explicit Waiting(platform::TransferProgress *progress) : m_batch(progress) {}

  // The copy's bytes now, named at the next flush; `stop` set when it failed (nothing of
  // it is left).
  void add(const Entry &e, const Names &names, bool removeSource, std::optional<Stop> &stop) {
    const FileResult r =
        m_batch.add(names.source, names.target, WhenTaken::Replace, int(m_entries.size()), removeSource);
    if (r.ok())
      m_entries.push_back(&e);
    else
      stop = Stop{&e, r, false, {}};
  }

  bool full() const { return m_batch.full(); }

  // Names the waiting copies; false with `stop` set at the first that failed.
  bool flush(std::optional<Stop> &stop) {
    bool ok = true;
    for (const platform::CopyBatch::Done &d : m_batch.flush()) {
      if (d.named && d.result.ok()) {
        ++done;
      } else if (ok) {
        ok = false;
        stop = Stop{m_entries.at(size_t(d.tag)), d.result, d.named, {}};
      }
    }
    m_entries.clear();
    return ok;
  }

  int done = 0;

 private:
  platform::CopyBatch m_batch;
  std::vector<const Entry *> m_entries;
};

// A move within one file system: a rename, which replaces a file of that name in one
// step. A name that was free is renamed to without replacing (one call, no look first);
// should it have been taken since, the replacing rename follows.
FileResult renameInto(const Entry &e, const Names &names, bool &acrossVolumes) {
  if (!e.taken) {
    const FileResult r = platform::renameFile(names.source, names.target, WhenTaken::Refuse, acrossVolumes);
    if (r.error != FileError::AlreadyExists) return r;
  }
  return platform::renameFile(names.source, names.target, WhenTaken::Replace, acrossVolumes);
}

QString stopText(const Stop &stop, const QString &source, const QString &target, bool move, int done,
                 int selected) {
  const QString cause = stop.cause.isEmpty() ? Failure::causeText(stop.result) : stop.cause;
  QString what;
  if (stop.copiedButKept)
    what = QStringLiteral(
               "ファイル「%1」は「%2」へコピーしましたが、元のファイルを削除できませんでした：%3\n"
               "このファイルは両方のフォルダーにあります。")
               .arg(source, target, cause);
  else
    what = QStringLiteral("ファイル「%1」を「%2」へ%3できませんでした：%4")
               .arg(source, target, verbOf(move), cause);
  return what + QLatin1Char('\n') + DoneCountText(verbOf(move), selected, done);
}

// What the pass's worker shares with the bar on the window's thread: the steps done (a
// file written or renamed), the bytes of the copy under way, and the user's cancel.
struct PassProgress {
  platform::TransferProgress transfer;
  std::atomic<int> steps{0};

  // Files done, and the part of the one under way: below the next whole step, so that
  // step is still set when it comes.
  float value() const {
    const int whole = steps.load();
    const qint64 size = transfer.fileSize.load(), written = transfer.fileBytes.load();
    if (size <= 0 || written <= 0) return float(whole);
    return float(whole) + float(qMin(0.99, double(written) / double(size)));
  }
};

// How a pass ended, on its worker.
struct PassEnd {
  std::optional<Stop> stop;
  int done = 0;  // files that are in the target folder now (and gone from the source, moving)
  bool cancelled = false;
};

// The file calls of a pass, in list order, off the window's thread: the target folder
// read once, what can be refused before any file is touched, then each file.
PassEnd runPass(std::vector<Entry> &entries, const QString &destFolder, const QByteArray &from,
                const QByteArray &to, bool move, PassProgress &progress) {
  PassEnd end;
  if (entries.empty()) return end;
  const std::optional<QSet<QByteArray>> there = namesIn(destFolder);
  for (Entry &e : entries) e.taken = !there || there->contains(e.name);
  end.stop = refusedBeforehand(entries, from, to);
  Waiting waiting(&progress.transfer);
  int renamed = 0;
  for (size_t k = 0; k < entries.size() && !end.stop; ++k) {
    if (progress.transfer.cancel.load()) break;
    const Entry &e = entries[k];
    const Names names{from + e.name, to + e.name};
    if (move) {
      bool acrossVolumes = false;
      const FileResult r = renameInto(e, names, acrossVolumes);
      if (acrossVolumes)
        waiting.add(e, names, true, end.stop);
      else if (r.ok())
        ++renamed;
      else
        end.stop = Stop{&e, r, false, {}};
    } else {
      waiting.add(e, names, false, end.stop);
    }
    if (end.stop) break;
    // The part of a file is told no more once it is whole: reset before the step counts.
    platform::TransferProgress::startFile(&progress.transfer, 0);
    ++progress.steps;
    if (waiting.full() && !waiting.flush(end.stop)) break;
  }
  // What waits is named even after a stop or a cancel: it was complete before.
  if (std::optional<Stop> late; !waiting.flush(late) && !end.stop) end.stop = late;
  end.cancelled = progress.transfer.cancel.load();
  // The copy the cancel stopped left nothing: it is no failure of the file.
  if (end.cancelled && end.stop && end.stop->result.error == FileError::Cancelled) end.stop.reset();
  end.done = waiting.done + renamed;
  return end;
}

// Esc, pressed anywhere in the program while a pass runs, stops it; the run guard drops
// every other key. Made after the guard, so it sees the keys first.
class EscapeStops final : public QObject {
 public:
  explicit EscapeStops(std::atomic<bool> &cancel) : m_cancel(cancel) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~EscapeStops() override { QCoreApplication::instance()->removeEventFilter(this); }

  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
      return false;
    m_cancel = true;
    return true;
  }

 private:
  std::atomic<bool> &m_cancel;
};

// The bar follows the worker: every whole step in turn, and the part of the file under
// way between them; it never goes back.
void follow(ProgressBar &bar, const PassProgress &progress) {
  const int whole = progress.steps.load();
  for (int k = int(bar.Value()) + 1; k <= whole; ++k) bar.setValue(float(k));
  const float now = progress.value();
  if (now > bar.Value() && now < float(whole + 1) && now <= bar.Max()) bar.setValue(now);
}

}  // namespace

QuickResult QuickTransfer::Copy(const TransferRequest &request) { return pass(request, false); }
QuickResult QuickTransfer::Move(const TransferRequest &request) { return pass(request, true); }

QuickResult QuickTransfer::pass(const TransferRequest &request, bool move) {
  QuickResult result;
  m_owner = request.owner;
  RunGuard run(request.owner);
  if (!run.active()) return result;
  const ListedFiles &list = request.from;
  ProgressBar &bar = m_bar;

  // Nothing listed: said so, and the bar never shows.
  result.applied.listCount = list.count;
  if (list.count == 0) {
    m_messages.show(request.owner, MessageTexts::NoFiles, MessageIcon::None, QString());
    return result;
  }
  // The bar shows; the folders are taken from the panes and the selection counted before
  // any file is touched.
  bar.setVisible(true);
  const QString sourcePath = NormalizeFolderPath(list.path), destPath = NormalizeFolderPath(request.to);
  result.applied.sourcePath = sourcePath;
  result.applied.destPath = destPath;
  const qint32 selected = qint32(list.selected.size());
  bar.setMin(0);

  // The bar refuses a Max of 0: nothing is selected, which is said, and the pass goes on
  // over no file to its end (the bar hidden at 0, both lists read anew).
  if (const std::optional<Failure> refused = Dispatcher::Catch([&] { bar.setMax(float(selected)); })) {
    if (refused->number() != Failure::InvalidPropertyValue) throw *refused;
    bar.setVisible(false);
    m_messages.show(request.owner, move ? MessageTexts::SelectToMove : MessageTexts::SelectToCopy,
                    MessageIcon::Warning, MessageTexts::ErrorTitle);
  }

  // The selected entries in list order, then the file calls on a worker while the window
  // paints, the bar follows and Esc is heard.
  const QByteArray from = platform::nativeFullName(sourcePath, {});
  const QByteArray to = platform::nativeFullName(destPath, {});
  std::vector<Entry> entries;
  entries.reserve(list.selected.size());
  for (size_t i = 0; i < list.selected.size(); ++i) entries.push_back({int(i), list.selected[i], true});
  PassProgress progress;
  PassEnd end;
  {
    const EscapeStops escape(progress.transfer.cancel);
    std::unique_ptr<QThread> worker(
        QThread::create([&] { end = runPass(entries, destPath, from, to, move, progress); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer ticks;
    ticks.setInterval(ProgressBar::PaintInterval);
    QObject::connect(&ticks, &QTimer::timeout, &bar, [&] { follow(bar, progress); });
    ticks.start();
    worker->start();
    loop.exec();
    worker->wait();
  }
  follow(bar, progress);
  if (end.stop) {
    const QString name = list.selectedText.at(size_t(end.stop->entry->index));
    result.stop = Failure(Failure::fromFile(end.stop->result, QString()).number(),
                          stopText(*end.stop, FullFileName(sourcePath, name), FullFileName(destPath, name),
                                   move, end.done, selected));
  } else if (end.cancelled) {
    result.tell = CancelledText(verbOf(move), selected, end.done);
  }

  // The bar back to 0 and hidden; both lists are read anew by the handler.
  bar.setValue(0);
  bar.setVisible(false);
  result.applied.refreshLeft = result.applied.refreshRight = true;
  return result;
}

void QuickTransfer::Finish(const QuickResult &done, const std::optional<Failure> &refreshed) {
  if (done.stop) {
    QString text = done.stop->description();
    if (refreshed) text += QLatin1Char('\n') + refreshed->description();
    throw Failure(done.stop->number(), text);
  }
  if (done.tell) m_messages.show(nullptr, *done.tell, MessageIcon::Information, QString());
  if (refreshed) throw *refreshed;
}

}  // namespace rb::transfer
