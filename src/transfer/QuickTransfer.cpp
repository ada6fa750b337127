#include "QuickTransfer.h"

#include "platform/CopyBatch.h"
#include "platform/FileSystem.h"
#include "platform/FileTransfer.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/Failure.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FolderText.h"
#include "toolkit/MainFormState.h"
#include "toolkit/MessageSink.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/RunGuard.h"

#include <QElapsedTimer>
#include <QSet>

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
  int index;  // in the left list as the pass found it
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

QString verbOf(bool move) { return move ? QStringLiteral("移動") : QStringLiteral("コピー"); }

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

  // Names the waiting copies; false with `stop` set at the first that failed. Where the
  // last flush made the pass wait for the disk, the bar first shows the count reached,
  // rather than an older one, for the length of the wait.
  bool flush(std::optional<Stop> &stop, ProgressBar &bar) {
    if (m_flushWaits) bar.PaintPending();
    QElapsedTimer took;
    took.start();
    const std::vector<platform::CopyBatch::Done> named = m_batch.flush();
    m_flushWaits = took.elapsed() >= ProgressBar::PaintInterval;
    bool ok = true;
    for (const platform::CopyBatch::Done &d : named) {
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
  bool m_flushWaits = true;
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
  const QString count = done == 0 ? QStringLiteral("どのファイルも%1していません。").arg(verbOf(move))
                                  : QStringLiteral("選択した %1 個のうち %2 個を%3したところで止めました。")
                                        .arg(selected)
                                        .arg(done)
                                        .arg(verbOf(move));
  return what + QLatin1Char('\n') + count;
}

}  // namespace

void QuickTransfer::CmdQuiqCopy_Click() { pass(Kind::Copy); }
void QuickTransfer::CmdQuiqMove_Click() { pass(Kind::Move); }

void QuickTransfer::pass(Kind kind) {
  const bool move = kind == Kind::Move;
  RunGuard run(&m_c.mainWindow);
  if (!run.active()) return;
  FileListBox &list = m_c.File1;
  ProgressBar &bar = m_c.ProgressBar1;
  MainFormState &state = m_c.state;

  // 1. Nothing listed.
  state.LastListCount = list.ListCount();
  if (state.LastListCount == 0) {
    m_c.messages.show(&m_c.mainWindow, QStringLiteral("ファイルがありません！"), MessageIcon::None,
                      QString());
    return;
  }
  // 2-5.
  bar.setVisible(true);
  state.SourcePath = NormalizeFolderPath(list.Path());
  state.DestPath = NormalizeFolderPath(m_c.File2.Path());
  qint32 selected = 0;
  for (int i = 0; i < state.LastListCount; ++i)
    if (list.Selected(i)) ++selected;
  bar.setMin(0);

  // 7. The bar refuses a Max of 0: nothing is selected.
  if (const std::optional<Failure> refused = Dispatcher::Catch([&] { bar.setMax(float(selected)); })) {
    if (refused->number() != Failure::InvalidPropertyValue) throw *refused;
    bar.setVisible(false);
    m_c.messages.show(&m_c.mainWindow,
                      move ? QStringLiteral("移動するファイルを選択して下さい")
                           : QStringLiteral("コピーするファイルを選択して下さい"),
                      MessageIcon::Warning, QStringLiteral("Error"));
  }

  // 8. The selected entries in list order (the count read again), checked as a whole,
  // then each file.
  const QByteArray from = platform::nativeFullName(state.SourcePath, {});
  const QByteArray to = platform::nativeFullName(state.DestPath, {});
  std::vector<Entry> entries;
  const int count = list.ListCount();
  const std::optional<QSet<QByteArray>> there = selected > 0 ? namesIn(state.DestPath) : std::nullopt;
  for (int i = 0; i < count; ++i) {
    if (!list.Selected(i)) continue;
    const QByteArray name = list.NativeName(i);
    entries.push_back({i, name, !there || there->contains(name)});
  }
  std::optional<Stop> stop = refusedBeforehand(entries, from, to);
  Waiting waiting;
  int renamed = 0;
  for (size_t k = 0; k < entries.size() && !stop; ++k) {
    const Entry &e = entries[k];
    const Names names{from + e.name, to + e.name};
    if (move) {
      bool acrossVolumes = false;
      const FileResult r = renameInto(e, names, acrossVolumes);
      if (acrossVolumes)
        waiting.add(e, names, true, stop);
      else if (r.ok())
        ++renamed;
      else
        stop = Stop{&e, r, false, {}};
    } else {
      waiting.add(e, names, false, stop);
    }
    if (stop) break;
    bar.setValue(bar.Value() + 1);
    if (waiting.full() && !waiting.flush(stop, bar)) break;
  }
  // What waits is named even after a stop: it was complete before the stop.
  if (std::optional<Stop> late; !waiting.flush(late, bar) && !stop) stop = late;
  QString stopped;
  if (stop) {
    const QString name = list.List(stop->entry->index);
    stopped = stopText(*stop, FullFileName(state.SourcePath, name), FullFileName(state.DestPath, name), move,
                       waiting.done + renamed, selected);
  }

  // 9-11. The bar back to 0 and hidden, both lists read anew.
  bar.setValue(0);
  bar.setVisible(false);
  const std::optional<Failure> refreshed = Dispatcher::Catch([&] {
    list.Refresh();
    m_c.File2.Refresh();
  });
  if (stop) {
    if (refreshed) stopped += QLatin1Char('\n') + refreshed->description();
    throw Failure(Failure::fromFile(stop->result, QString()).number(), stopped);
  }
  if (refreshed) throw *refreshed;
}

}  // namespace rb::transfer
