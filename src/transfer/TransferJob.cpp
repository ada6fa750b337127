#include "TransferJob.h"

#include "ReplaceQuestion.h"
#include "TransferCaptions.h"
#include "TransferNames.h"
#include "TransferTexts.h"
#include "platform/CopyBatch.h"
#include "platform/FolderHandle.h"
#include "platform/Trash.h"
#include "toolkit/Failure.h"

namespace rb::transfer {

using platform::FileError;
using platform::FileResult;
using platform::WhenTaken;

namespace {

QByteArray bareName(const QByteArray &path) { return path.mid(path.lastIndexOf('/') + 1); }

QString shown(const QByteArray &native) { return platform::decodeName(native); }

QByteArray join(const QByteArray &folder, const QByteArray &name) {
  return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// "「a」を「b」にコピーできません": the failure of one file's copy or move.
QString cannotText(const QString &source, const QString &target, const QString &verb) {
  return QStringLiteral("「%1」を「%2」に%3できません").arg(source, target, verb);
}

}  // namespace

TransferJob::TransferJob(Request request, JobQuestions &questions, JobProgress &progress)
    : m_r(std::move(request)),
      m_targetText(FolderText(m_r.targetFolder)),
      m_questions(questions),
      m_progress(progress) {}

QString TransferJob::FolderText(const QByteArray &folder) {
  return shown(folder.size() > 1 && folder.endsWith('/') ? folder.left(folder.size() - 1) : folder);
}

TransferJob::~TransferJob() = default;

QString TransferJob::Verb(Kind kind) {
  switch (kind) {
    case Kind::Copy:
      return QStringLiteral("コピー");
    case Kind::Move:
      return QStringLiteral("移動");
    case Kind::Trash:
    case Kind::Remove:
      break;
  }
  return QStringLiteral("削除");
}

bool TransferJob::cancelled() const { return m_progress.transfer.cancel.load(); }

Reply TransferJob::ask(const Question &question) { return m_questions.ask(question); }

void TransferJob::run() {
  m_progress.totalFiles = int(m_r.sources.size());
  if (m_r.kind == Kind::Copy || m_r.kind == Kind::Move)
    transfer();
  else
    remove();
  if (cancelled()) m_aborted = true;
}

void TransferJob::dropBytes(qint64 bytes) { m_progress.totalBytes -= bytes; }

void TransferJob::done(const Planned &) { ++m_progress.filesDone; }

// A failure of one file: the user skips it or stops the operation. Once "skip all" was
// chosen the later failures are only listed, for the message at the end.
TransferJob::Step TransferJob::failed(const FileResult &result, const QString &what) {
  m_aborted = true;
  if (result.error == FileError::Cancelled) return Step::Stop;
  const QString text = what + QStringLiteral("：") + Failure::causeText(result);
  // After a cancel nothing more is asked; what failed is still told at the end.
  if (m_skipAllFailures || cancelled()) {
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

// ---- copy and move ----

// What can be known before the first file is touched: the target folder, and the names
// its volume refuses. Each refusal is asked about now, so nothing has changed yet when
// the user stops.
bool TransferJob::precheck(std::vector<Planned> &planned) {
  platform::FolderHandle folder;
  const FileResult opened = folder.open(m_targetText);
  if (!opened.ok()) {
    Question q;
    q.kind = QStringLiteral("transferError");
    q.text = QStringLiteral("%1先のフォルダー「%2」を開けません：%3")
                 .arg(Verb(m_r.kind), m_targetText, Failure::causeText(opened));
    q.icon = MessageIcon::Warning;
    q.answers = {Captions::Ok};
    ask(q);
    m_aborted = true;
    return false;
  }
  const platform::NameRules rules = folder.nameRules();
  std::vector<Planned> kept;
  for (const Planned &p : planned) {
    const QString refusal = NameRefusal(p.name, rules);
    if (refusal.isEmpty()) {
      kept.push_back(p);
      continue;
    }
    m_aborted = true;
    const QString what = cannotText(shown(p.source), m_targetText, Verb(m_r.kind));
    if (m_skipAllFailures) {
      m_skippedFailures << what + QStringLiteral("：") + refusal;
      dropBytes(p.size);
      continue;
    }
    Question q;
    q.kind = QStringLiteral("transferError");
    q.text = what + QStringLiteral("：") + refusal +
             QStringLiteral("\nまだどのファイルも%1していません。").arg(Verb(m_r.kind));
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
  return m_claimed.contains(name) || platform::entryExists(join(m_r.targetFolder, name));
}

// The answer for a taken name: the one given for all, or the user's. A folder under the
// name can only be kept (skipped) or kept beside; "replace all" does not reach it.
Reply TransferJob::replaceAnswer(const Planned &p, const QByteArray &target, bool folder) {
  if (m_replaceForAll && !(folder && m_replaceForAll->is(Captions::Overwrite))) return *m_replaceForAll;
  const FileCard source = FileCard::Of(p.source);
  const FileCard existing = FileCard::Of(target);
  bool same = false;
  if (!folder && source.size == existing.size &&
      platform::sameContents(p.source, target, same, &m_progress.transfer).error == FileError::Cancelled)
    return Reply{};
  const Reply reply = ask(MakeReplaceQuestion(Verb(m_r.kind), m_targetText, source, existing, same, folder));
  if (reply.applyToAll) m_replaceForAll = reply;
  return reply;
}

// The target of one file: its own name in the target folder, a copy's name when the
// target is the file itself, or what the replace question decides.
TransferJob::Step TransferJob::chooseTarget(const Planned &p, QByteArray &target, WhenTaken &whenTaken) {
  whenTaken = WhenTaken::Refuse;
  // A name given to a copy that waits in the batch is not on the disk yet.
  if (m_batch && !m_batch->empty() && m_claimed.contains(p.name)) flushCopies();
  if (cancelled()) return Step::Stop;
  target = join(m_r.targetFolder, p.name);
  // The common case, a free name, with one look.
  if (!m_claimed.contains(p.name) && !platform::entryExists(target)) return Step::Go;
  const auto freeName = [&](const std::function<QByteArray(int)> &name, int first) {
    const QByteArray free = FirstFreeName(name, first, [&](const QByteArray &n) { return taken(n); });
    if (!free.isEmpty()) target = join(m_r.targetFolder, free);
    return free.isEmpty()
               ? failed(FileResult::fromErrno(EEXIST), QStringLiteral("「%1」の%2先の名前を決められません")
                                                           .arg(shown(p.source), Verb(m_r.kind)))
               : Step::Go;
  };

  // The same file under the target name (the same folder, a second link, a bind mount).
  if (platform::isSameFile(p.source, target)) {
    if (m_r.kind == Kind::Copy) return freeName([&](int k) { return CopyName(p.name, k); }, 1);
    m_notMoved << shown(p.name);
    return Step::Skip;
  }
  // A file gone since the list was read is said so, not asked about.
  if (!platform::entryExists(p.source))
    return failed(FileResult::fromErrno(ENOENT), cannotText(shown(p.source), shown(target), Verb(m_r.kind)));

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
    const QString what =
        d.named ? QStringLiteral("「%1」を「%2」にコピーしましたが、元のファイルを削除できません")
                      .arg(shown(w.planned.source), shown(w.target))
                : cannotText(shown(w.planned.source), shown(w.target), Verb(m_r.kind));
    if (failed(d.result, what) == Step::Stop) m_progress.transfer.cancel = true;
  }
  m_waiting.clear();
}

// A move within one file system renames: nothing is copied, so no sizes are needed
// (the progress counts files), and the rename itself finds out whether the name is free.
bool TransferJob::renamesOnly() const {
  if (m_r.kind != Kind::Move || m_r.sources.empty()) return false;
  const QByteArray &first = m_r.sources.front();
  platform::FileFacts from, to;
  return platform::fileFacts(first.left(qMax<qsizetype>(first.lastIndexOf('/'), 1)), from).ok() &&
         platform::fileFacts(m_r.targetFolder, to).ok() && from.id.device == to.id.device;
}

void TransferJob::transfer() {
  const bool renames = renamesOnly();
  std::vector<Planned> planned;
  qint64 total = 0;
  for (size_t i = 0; i < m_r.sources.size(); ++i) {
    Planned p{int(i), m_r.sources[i], bareName(m_r.sources[i]), 0};
    if (!renames) platform::fileSize(p.source, p.size);
    total += p.size;
    planned.push_back(p);
  }
  m_progress.totalBytes = total;
  if (!precheck(planned)) return;

  m_batch = std::make_unique<platform::CopyBatch>(&m_progress.transfer);
  for (Planned &p : planned) {
    if (cancelled()) break;
    m_progress.current = p.index;
    const bool copy = m_r.kind == Kind::Copy;
    bool across = false;
    if (renames && !m_claimed.contains(p.name)) {
      const QByteArray target = join(m_r.targetFolder, p.name);
      const FileResult moved = platform::renameFile(p.source, target, WhenTaken::Refuse, across);
      if (moved.ok()) {  // the name is taken on the disk now: no claim needed
        done(p);
        continue;
      }
      const bool taken = moved.error == FileError::AlreadyExists || moved.error == FileError::SameFile;
      if (!taken && !across) {
        if (failed(moved, cannotText(shown(p.source), shown(target), Verb(Kind::Move))) == Step::Stop) break;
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
        continue;
      }
      if (!across) {
        dropBytes(p.size);
        if (failed(moved, cannotText(shown(p.source), shown(target), Verb(Kind::Move))) == Step::Stop) break;
        continue;
      }
      if (renames && platform::fileSize(p.source, p.size).ok()) m_progress.totalBytes += p.size;
    }
    if (!m_batch->roomFor(p.size)) flushCopies();
    const qint64 before = m_progress.transfer.bytes.load();
    const FileResult added = m_batch->add(p.source, target, whenTaken, int(m_waiting.size()), !copy);
    if (!added.ok()) {
      m_progress.transfer.bytes -= m_progress.transfer.bytes.load() - before;
      dropBytes(p.size);
      if (failed(added, cannotText(shown(p.source), shown(target), Verb(m_r.kind))) == Step::Stop) break;
      continue;
    }
    m_waiting.push_back({p, target});
    if (m_batch->full()) flushCopies();
  }
  // The copies that are complete get their names, after a cancel as well.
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
  for (size_t i = 0; i < m_r.sources.size(); ++i) {
    if (cancelled()) break;
    const Planned p{int(i), m_r.sources[i], bareName(m_r.sources[i]), 0};
    m_progress.current = p.index;
    FileResult r;
    if (m_r.kind == Kind::Trash) {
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
    } else if (failed(r, QStringLiteral("「%1」を削除できません").arg(shown(p.source))) == Step::Stop) {
      break;
    }
  }
}

}  // namespace rb::transfer
