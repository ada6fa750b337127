#include "TransferJob.h"

#include "ReplaceQuestion.h"
#include "TransferNames.h"
#include "TransferTexts.h"
#include "platform/CopyBatch.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "platform/NativePath.h"
#include "platform/Trash.h"
#include "toolkit/Failure.h"
#include "toolkit/MessageTexts.h"

namespace rb::transfer {

using platform::FileError;
using platform::FileResult;
using platform::WhenTaken;
using Clash = OperationOptions::Clash;
using Errors = OperationOptions::Errors;

namespace {

QByteArray bareName(const QByteArray &path) { return platform::NativePath(path).name(); }

QString shown(const QByteArray &native) { return platform::decodeName(native); }

QByteArray join(const QByteArray &folder, const QByteArray &name) {
  return platform::NativePath(folder).joined(name).bytes();
}

// "「a」を「b」にコピーできません": the failure of one file's copy or move.
QString cannotText(const QString &source, const QString &target, const QString &verb) {
  return QStringLiteral("「%1」を「%2」に%3できません").arg(source, target, verb);
}

// The names a folder holds now, read once rather than looked up file by file; nothing
// when it cannot be read (then every name counts as taken).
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

}  // namespace

float JobProgress::stepValue() const {
  const int whole = steps.load();
  const qint64 size = transfer.fileSize.load(), written = transfer.fileBytes.load();
  if (size <= 0 || written <= 0) return float(whole);
  return float(whole) + float(qMin(0.99, double(written) / double(size)));
}

TransferJob::TransferJob(OperationKind kind, const OperationOptions &options, std::vector<QByteArray> sources,
                         QByteArray targetFolder, JobQuestions &questions, JobProgress &progress,
                         readers::ReaderPool *readers)
    : m_kind(kind),
      m_options(options),
      m_sources(std::move(sources)),
      m_targetFolder(std::move(targetFolder)),
      m_targetText(FolderText(m_targetFolder)),
      m_questions(questions),
      m_readers(readers),
      m_progress(progress) {}

QString TransferJob::FolderText(const QByteArray &folder) {
  return shown(folder.size() > 1 && folder.endsWith('/') ? folder.left(folder.size() - 1) : folder);
}

TransferJob::~TransferJob() = default;

QString TransferJob::Verb(OperationKind kind) {
  switch (kind) {
    case OperationKind::Copy:
      return QStringLiteral("コピー");
    case OperationKind::Move:
      return QStringLiteral("移動");
    case OperationKind::Delete:
      break;
  }
  return QStringLiteral("削除");
}

// The user's cancel, or the stop at a failure.
bool TransferJob::halted() const { return m_progress.transfer.cancel.load() || m_stopped; }

Reply TransferJob::ask(const Question &question) { return m_questions.ask(question); }

void TransferJob::run() {
  m_progress.totalFiles = int(m_sources.size());
  if (m_sources.empty()) return;
  if (m_kind == OperationKind::Delete)
    remove();
  else
    transfer();
  if (m_progress.transfer.cancel.load()) m_aborted = true;
}

void TransferJob::dropBytes(qint64 bytes) { m_progress.totalBytes -= bytes; }

void TransferJob::done(const Planned &) { ++m_progress.filesDone; }

// The part of a file is told no more once it is whole: reset before the step counts.
void TransferJob::stepDone() {
  platform::TransferProgress::startFile(&m_progress.transfer, 0);
  ++m_progress.steps;
}

// A failure of one file. Stopping at failures, the first one ends the run. Otherwise the
// user skips it or stops the operation; once "skip all" was chosen the later failures
// are only listed, for the message at the end.
TransferJob::Step TransferJob::failed(const FileResult &result, const QString &what, Stopped where) {
  m_aborted = true;
  // The copy the cancel stopped left nothing: it is no failure of the file.
  if (result.error == FileError::Cancelled) return Step::Stop;
  if (m_options.errors == Errors::Stop) {
    if (!m_stopped) {
      where.result = result;
      m_stopped = std::move(where);
    }
    return Step::Stop;
  }
  const QString text = what + QStringLiteral("：") + Failure::causeText(result);
  // After a cancel nothing more is asked; what failed is still told at the end.
  if (m_skipAllFailures || m_progress.transfer.cancel.load()) {
    m_skippedFailures << text;
    return Step::Skip;
  }
  Question q;
  q.kind = QStringLiteral("transferError");
  q.text = text;
  q.icon = MessageIcon::Warning;
  q.answers = {Captions::Skip, Captions::Cancel};
  q.enterAnswer = 0;
  q.escapeAnswer = 1;
  q.applyToAll = Captions::ApplyToAll;
  const Reply reply = ask(q);
  if (!reply.is(Captions::Skip)) {
    m_progress.transfer.cancel = true;
    return Step::Stop;
  }
  m_skipAllFailures = reply.applyToAll;
  return Step::Skip;
}

TransferJob::Step TransferJob::cannot(const FileResult &result, const Planned &p, const QByteArray &target) {
  return failed(result, cannotText(shown(p.source), shown(target), Verb(m_kind)),
                {p.source, target, {}, false, {}});
}

// ---- copy and move ----

// The target folder opened, for its volume's rules; false (the run is over) when it
// cannot be.
bool TransferJob::openTarget(platform::FolderHandle &folder, const Planned &first) {
  const FileResult opened = folder.open(m_targetText);
  if (opened.ok()) return true;
  m_aborted = true;
  if (m_options.errors == Errors::Stop) {
    m_stopped = Stopped{first.source, join(m_targetFolder, first.name), opened, false, {}};
    return false;
  }
  Question q;
  q.kind = QStringLiteral("transferError");
  q.text = QStringLiteral("%1先のフォルダー「%2」を開けません：%3")
               .arg(Verb(m_kind), m_targetText, Failure::causeText(opened));
  q.icon = MessageIcon::Warning;
  q.answers = {Captions::Ok};
  ask(q);
  return false;
}

// Why a file cannot go into the target folder at all ("" when it can): a name its volume
// refuses; replacing without questions, a folder under its name or the file itself there.
// `taken`: the names the folder held, when they are looked at.
QString TransferJob::refusalOf(const Planned &p, const platform::NameRules &rules,
                               const std::optional<QSet<QByteArray>> &taken, FileResult &result) const {
  result = FileResult{FileError::InvalidName, 0, {}};
  if (const QString refusal = NameRefusal(p.name, rules); !refusal.isEmpty()) return refusal;
  if (m_options.clash != Clash::Replace || (taken && !taken->contains(p.name))) return QString();
  platform::FileFacts target, source;
  if (!platform::fileFacts(join(m_targetFolder, p.name), target).ok()) return QString();  // a dangling link
  if (target.isFolder) {
    result = FileResult::fromErrno(EISDIR);
    return MessageTexts::FolderOfThatName;
  }
  if (platform::fileFacts(p.source, source).ok() && source.id == target.id) {
    result = FileResult{FileError::SameFile, 0, {}};
    return Failure::causeText(result);
  }
  return QString();
}

// What can be known before the first file is touched: the target folder, and the files
// that cannot go there. Each refusal is asked about (or stops the run) now, so nothing
// has changed yet when the user stops.
bool TransferJob::precheck(std::vector<Planned> &planned) {
  platform::FolderHandle folder;
  if (!openTarget(folder, planned.front())) return false;
  const platform::NameRules rules = folder.nameRules();
  std::optional<QSet<QByteArray>> taken;
  if (m_options.clash == Clash::Replace) taken = namesIn(m_targetText);
  std::vector<Planned> kept;
  for (const Planned &p : planned) {
    FileResult result;
    const QString refusal = refusalOf(p, rules, taken, result);
    if (refusal.isEmpty()) {
      kept.push_back(p);
      continue;
    }
    m_aborted = true;
    const QByteArray target = join(m_targetFolder, p.name);
    if (m_options.errors == Errors::Stop) {
      m_stopped = Stopped{p.source, target, result, false, refusal};
      return false;
    }
    const QString what = cannotText(shown(p.source), m_targetText, Verb(m_kind));
    if (m_skipAllFailures) {
      m_skippedFailures << what + QStringLiteral("：") + refusal;
      dropBytes(p.size);
      continue;
    }
    Question q;
    q.kind = QStringLiteral("transferError");
    q.text = what + QStringLiteral("：") + refusal +
             QStringLiteral("\nまだどのファイルも%1していません。").arg(Verb(m_kind));
    q.icon = MessageIcon::Warning;
    q.answers = {Captions::Skip, Captions::Cancel};
    q.escapeAnswer = 1;
    q.applyToAll = Captions::ApplyToAll;
    const Reply reply = ask(q);
    if (!reply.is(Captions::Skip)) {
      m_progress.transfer.cancel = true;
      return false;
    }
    m_skipAllFailures = reply.applyToAll;
    dropBytes(p.size);
  }
  planned.swap(kept);
  return true;
}

bool TransferJob::taken(const QByteArray &name) const {
  return m_claimed.contains(name) || platform::entryExists(join(m_targetFolder, name));
}

// The answer for a taken name: the one given for all, or the user's. A folder under the
// name can only be kept (skipped) or kept beside; "replace all" does not reach it.
Reply TransferJob::replaceAnswer(const Planned &p, const QByteArray &target, bool folder) {
  if (m_replaceForAll && !(folder && m_replaceForAll->is(Captions::Overwrite))) return *m_replaceForAll;
  const FileCard source = FileCard::Of(p.source, m_readers);
  const FileCard existing = FileCard::Of(target, m_readers);
  bool same = false;
  if (!folder && source.size == existing.size &&
      platform::sameContents(p.source, target, same, &m_progress.transfer).error == FileError::Cancelled)
    return Reply{};
  const Reply reply = ask(MakeReplaceQuestion(Verb(m_kind), m_targetText, source, existing, same, folder));
  if (reply.applyToAll) m_replaceForAll = reply;
  return reply;
}

// The target of one file: its own name in the target folder, a copy's name when the
// target is the file itself, or what the clash policy (or the replace question) decides.
TransferJob::Step TransferJob::chooseTarget(const Planned &p, QByteArray &target, WhenTaken &whenTaken) {
  whenTaken = WhenTaken::Refuse;
  // A name given to a copy that waits in the batch is not on the disk yet.
  if (m_batch && !m_batch->empty() && m_claimed.contains(p.name)) flushCopies();
  if (halted()) return Step::Stop;
  target = join(m_targetFolder, p.name);
  // What cannot be replaced was refused beforehand: no look is needed.
  if (m_options.clash == Clash::Replace) {
    whenTaken = WhenTaken::Replace;
    return Step::Go;
  }
  // The common case, a free name, with one look.
  if (!m_claimed.contains(p.name) && !platform::entryExists(target)) return Step::Go;
  if (m_options.clash == Clash::Refuse) return cannot(FileResult::fromErrno(EEXIST), p, target);
  const auto freeName = [&](const std::function<QByteArray(int)> &name, int first) {
    const QByteArray free = FirstFreeName(name, first, [&](const QByteArray &n) { return taken(n); });
    if (!free.isEmpty()) target = join(m_targetFolder, free);
    return free.isEmpty()
               ? failed(
                     FileResult::fromErrno(EEXIST),
                     QStringLiteral("「%1」の%2先の名前を決められません").arg(shown(p.source), Verb(m_kind)),
                     {p.source, target, {}, false, {}})
               : Step::Go;
  };

  // The same file under the target name (the same folder, a second link, a bind mount).
  if (platform::isSameFile(p.source, target)) {
    if (m_kind == OperationKind::Copy) return freeName([&](int k) { return CopyName(p.name, k); }, 1);
    m_notMoved << shown(p.name);
    return Step::Skip;
  }
  // A file gone since the list was read is said so, not asked about.
  if (!platform::entryExists(p.source)) return cannot(FileResult::fromErrno(ENOENT), p, target);

  platform::FileFacts facts;
  const bool folder = platform::fileFacts(target, facts).ok() && facts.isFolder;
  const Reply answer = replaceAnswer(p, target, folder);
  if (answer.is(Captions::Skip)) return Step::Skip;
  if (answer.is(Captions::KeepBoth)) return freeName([&](int k) { return NumberedName(p.name, k); }, 2);
  if (answer.is(Captions::Overwrite) && !folder) {
    whenTaken = WhenTaken::Replace;
    return Step::Go;
  }
  m_progress.transfer.cancel = true;  // キャンセル, or the question closed
  m_aborted = true;
  return Step::Stop;
}

void TransferJob::flushCopies() {
  if (!m_batch || m_batch->empty()) return;
  for (const platform::CopyBatch::Done &d : m_batch->flush()) {
    const Waiting &w = m_waiting[size_t(d.tag)];
    if (d.result.ok()) {
      done(w.planned);
      continue;
    }
    // Its bytes were counted as they were written; the file is not done.
    m_progress.transfer.bytes -= w.planned.size;
    dropBytes(w.planned.size);
    if (!d.named) {
      cannot(d.result, w.planned, w.target);
      continue;
    }
    failed(d.result,
           QStringLiteral("「%1」を「%2」にコピーしましたが、元のファイルを削除できません")
               .arg(shown(w.planned.source), shown(w.target)),
           {w.planned.source, w.target, {}, true, {}});
  }
  m_waiting.clear();
}

// A move within one file system renames: nothing is copied, so no sizes are needed
// (the progress counts files), and the rename itself finds out whether the name is free.
bool TransferJob::renamesOnly() const {
  if (m_kind != OperationKind::Move || m_sources.empty()) return false;
  const QByteArray &first = m_sources.front();
  platform::FileFacts from, to;
  return platform::fileFacts(platform::NativePath(first).parent().bytes(), from).ok() &&
         platform::fileFacts(m_targetFolder, to).ok() && from.id.device == to.id.device;
}

void TransferJob::transfer() {
  const bool renames = renamesOnly();
  std::vector<Planned> planned;
  qint64 total = 0;
  for (size_t i = 0; i < m_sources.size(); ++i) {
    Planned p{int(i), m_sources[i], bareName(m_sources[i]), 0};
    if (!renames) platform::fileSize(p.source, p.size);
    total += p.size;
    planned.push_back(p);
  }
  m_progress.totalBytes = total;
  if (!precheck(planned)) return;

  m_batch = std::make_unique<platform::CopyBatch>(&m_progress.transfer);
  for (Planned &p : planned) {
    if (halted()) break;
    m_progress.current = p.index;
    const bool copy = m_kind == OperationKind::Copy;
    bool across = false;
    if (renames && !m_claimed.contains(p.name)) {
      const QByteArray target = join(m_targetFolder, p.name);
      const FileResult moved = platform::renameFile(p.source, target, WhenTaken::Refuse, across);
      if (moved.ok()) {  // the name is taken on the disk now: no claim needed
        done(p);
        stepDone();
        continue;
      }
      const bool taken = moved.error == FileError::AlreadyExists || moved.error == FileError::SameFile;
      if (!taken && !across) {
        if (cannot(moved, p, target) == Step::Stop) break;
        continue;
      }
    }
    // Another volume after all (a bind mount): the file is copied, so its bytes count.
    if (across && platform::fileSize(p.source, p.size).ok()) m_progress.totalBytes += p.size;
    QByteArray target;
    WhenTaken whenTaken;
    const Step step = chooseTarget(p, target, whenTaken);
    if (step == Step::Stop) break;
    if (step == Step::Skip) {
      dropBytes(p.size);
      continue;
    }
    m_claimed.insert(bareName(target));
    if (!copy && !across) {
      const FileResult moved = platform::renameFile(p.source, target, whenTaken, across);
      if (moved.ok()) {
        platform::TransferProgress::add(&m_progress.transfer, p.size);
        done(p);
        stepDone();
        continue;
      }
      if (!across) {
        dropBytes(p.size);
        if (cannot(moved, p, target) == Step::Stop) break;
        continue;
      }
      if (renames && platform::fileSize(p.source, p.size).ok()) m_progress.totalBytes += p.size;
    }
    if (!m_batch->roomFor(p.size)) flushCopies();
    if (halted()) break;
    const qint64 before = m_progress.transfer.bytes.load();
    const FileResult added = m_batch->add(p.source, target, whenTaken, int(m_waiting.size()), !copy);
    if (!added.ok()) {
      m_progress.transfer.bytes -= m_progress.transfer.bytes.load() - before;
      dropBytes(p.size);
      if (cannot(added, p, target) == Step::Stop) break;
      continue;
    }
    m_waiting.push_back({p, target});
    stepDone();
    if (m_batch->full()) flushCopies();
  }
  // The copies that are complete get their names, after a cancel or a stop as well.
  flushCopies();
  m_batch.reset();
}

// ---- delete ----

TransferJob::Step TransferJob::permanentDeleteAnswer(const Planned &p, const FileResult &cause) {
  if (m_permanentForAll) return m_permanentForAll->is(Captions::DeletePermanently) ? Step::Go : Step::Skip;
  Question q;
  q.kind = QStringLiteral("permanentDelete");
  q.text =
      QStringLiteral("「%1」はごみ箱に移動できません：%2\n").arg(shown(p.source), Failure::causeText(cause)) +
      DeleteForGoodQuestion;
  q.icon = MessageIcon::Warning;
  q.answers = {Captions::DeletePermanently, Captions::Skip, Captions::Cancel};
  q.enterAnswer = 1;  // never the permanent delete
  q.escapeAnswer = 2;
  q.applyToAll = Captions::ApplyToAll;
  const Reply reply = ask(q);
  if (reply.is(Captions::Cancel) || reply.index < 0) {
    m_progress.transfer.cancel = true;
    return Step::Stop;
  }
  if (reply.applyToAll) m_permanentForAll = reply;
  return reply.is(Captions::DeletePermanently) ? Step::Go : Step::Skip;
}

void TransferJob::remove() {
  platform::Trash trash;
  const bool toTrash = m_options.removal == OperationOptions::Removal::Trash;
  for (size_t i = 0; i < m_sources.size(); ++i) {
    if (halted()) break;
    const Planned p{int(i), m_sources[i], bareName(m_sources[i]), 0};
    m_progress.current = p.index;
    FileResult r;
    if (toTrash) {
      r = trash.put(p.source);
      if (r.error == FileError::NoTrash) {
        const Step step = permanentDeleteAnswer(p, r);
        if (step == Step::Stop) break;
        if (step == Step::Skip) {
          m_aborted = true;
          continue;
        }
        r = platform::removeFile(p.source);
      }
    } else {
      r = platform::removeFile(p.source);
    }
    if (r.ok()) {
      done(p);
      stepDone();
    } else if (failed(r, QStringLiteral("「%1」を削除できません").arg(shown(p.source)),
                      {p.source, {}, {}, false, {}}) == Step::Stop) {
      break;
    }
  }
}

}  // namespace rb::transfer
