#include "JournalRun.h"

#include "JournalStore.h"
#include "RunJournal.h"
#include "StepRun.h"
#include "platform/FileSystem.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/JobDelegate.h"
#include "toolkit/MessageSink.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>

namespace rb::rename {

namespace {

constexpr int ShownFiles = 10;  // files named one by one in a message; the rest counted

// How many files are under each kind of name, by NameKind.
using Counts = std::array<int, 4>;

Counts countOf(const std::vector<NameKind> &at) {
  Counts c{};
  for (const NameKind k : at) ++c[size_t(k)];
  return c;
}

QString countsText(const Counts &c) {
  QString text = QStringLiteral("変換前の名前 %1 個、一時的な名前 %2 個、変換後の名前 %3 個")
                     .arg(c[size_t(NameKind::Old)])
                     .arg(c[size_t(NameKind::Temporary)])
                     .arg(c[size_t(NameKind::Final)]);
  if (const int missing = c[size_t(NameKind::Missing)]; missing > 0)
    text +=
        QStringLiteral("、見つからないもの %1 個（名前か中身が変わったか、削除されたファイル）").arg(missing);
  return text;
}

QString folderOf(const JournalRecord &r) { return platform::decodeName(r.folder); }

QString whenOf(qint64 ms) {
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

// "「name」：why" a line each, the first few; the rest counted.
QString leftText(const std::vector<Refusal> &left, const JournalRecord &record) {
  if (left.empty()) return QString();
  QStringList lines;
  for (size_t i = 0; i < left.size() && i < size_t(ShownFiles); ++i)
    lines << QStringLiteral("「%1」：%2")
                 .arg(platform::decodeName(record.entries[size_t(left[i].listIndex)].oldName),
                      left[i].reason);
  if (left.size() > size_t(ShownFiles)) lines << QStringLiteral("ほか %1 個").arg(left.size() - ShownFiles);
  return QStringLiteral("\n\n次の %1 個のファイルはそのままです（変換前の名前で示します）：\n%2")
      .arg(left.size())
      .arg(lines.join(QLatin1Char('\n')));
}

const QByteArray &nameOf(const JournalEntry &e, NameKind at) {
  static const QByteArray none;
  switch (at) {
    case NameKind::Old:
      return e.oldName;
    case NameKind::Temporary:
      return e.temporaryName;
    case NameKind::Final:
      return e.finalName;
    case NameKind::Missing:
      break;
  }
  return none;
}

}  // namespace

struct JournalRun::Located {
  QString path;
  JournalRecord record;
  platform::FolderHandle folder;
  std::vector<NameKind> at;
};

struct JournalRun::Moves {
  JournalTarget toward = JournalTarget::FinalNames;
  std::vector<int> entryOf;  // the move's entry in the record
  MovePlan plan;
  std::vector<Refusal> left;  // listIndex: the entry; files that stay where they are
  int already = 0;            // files already under the names they go to
  int moving = 0;             // files the plan moves
};

// ---- journals of rename runs ----

bool JournalRun::CanUndo() { return JournalStore::LastUndoable().has_value(); }

// ---- finding, planning and carrying out ----

std::optional<JournalRun::Located> JournalRun::locate(const QString &path, const JournalRecord &record,
                                                      const QString &why) {
  Located l{path, record, {}, {}};
  const QString folder = folderOf(record);
  if (const platform::FileResult r = l.folder.open(folder); !r.ok()) {
    tell(QStringLiteral("%1フォルダー「%2」を開けません（%3）。記録「%4」は残してあります")
             .arg(why, folder, Failure::causeText(r), path));
    return std::nullopt;
  }
  // Inode numbers of FAT and exFAT volumes do not outlive a mount, nor those of a share
  // that numbers its files itself (sshfs): there the folder is the one at the path that
  // holds the run's files, which are known by their own identities.
  const bool byNumber = record.volume == platform::VolumeKind::Other && record.knownBy == KnownBy::Number;
  if (byNumber && l.folder.identity() != record.folderIdentity) {
    tell(QStringLiteral(
             "%1フォルダー「%2」は、変換のときのフォルダーではありません（別のフォルダーに置き換えられて"
             "います）。何もしていません。記録「%3」は残してあります")
             .arg(why, folder, path));
    return std::nullopt;
  }
  l.at = LocateFiles(record, l.folder);
  if (record.knownBy == KnownBy::Content && !l.at.empty() &&
      std::all_of(l.at.cbegin(), l.at.cend(), [](NameKind k) { return k == NameKind::Missing; })) {
    tell(QStringLiteral(
             "%1フォルダー「%2」には、変換したファイルが一つも見つかりません（共有フォルダーがつながって"
             "いないか、フォルダーが置き換えられたか、ファイルが削除されたようです）。何もしていません。"
             "記録「%3」は残してあります")
             .arg(why, folder, path));
    return std::nullopt;
  }
  return l;
}

JournalRun::Moves JournalRun::plan(const Located &located, JournalTarget toward) const {
  Moves m;
  m.toward = toward;
  MoveRequest request;
  const JournalRecord &record = located.record;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    const JournalEntry &e = record.entries[i];
    const QByteArray &to = toward == JournalTarget::FinalNames ? e.finalName : e.oldName;
    if (located.at[i] == NameKind::Missing) {
      m.left.push_back(
          {int(i),
           QStringLiteral("変換前の名前、一時的な名前「%1」、変換後の名前「%2」のどれにも見つかりません"
                          "（名前か中身が変わったか、削除されたようです）")
               .arg(platform::decodeName(e.temporaryName), platform::decodeName(e.finalName))});
      continue;
    }
    const QByteArray &from = nameOf(e, located.at[i]);
    if (from == to) {
      ++m.already;
      continue;
    }
    request.moves.push_back({from, to, e.temporaryName});
    m.entryOf.push_back(int(i));
  }
  located.folder.readNames(request.entries);
  request.rules = located.folder.nameRules();
  m.plan = PlanMoves(request);
  for (const Refusal &s : m.plan.skipped) m.left.push_back({m.entryOf[size_t(s.listIndex)], s.reason});
  m.moving = int(request.moves.size() - m.plan.skipped.size());
  return m;
}

// The record is rewritten first with where its files now go; then the moves. Returns how
// many files reached their names.
int JournalRun::carry(Located &located, Moves &moves) {
  located.record.target = moves.toward;
  RunJournal journal(located.record, located.folder, located.path);
  StepRun steps(
      located.folder, m_t.ui,
      moves.toward == JournalTarget::OldNames ? QStringLiteral("元に戻す作業") : QStringLiteral("変換の続き"),
      m_t.probe);
  const auto total = quint32(moves.plan.steps.size());
  auto finish = [&] {
    m_t.ui.UnloadNotice();
    m_outcome.changedFolders.push_back(folderOf(located.record));
  };
  try {
    steps.run(moves.plan.steps, StepRun::OnFailure::LeaveFile);
  } catch (const Failure &stopped) {
    finish();
    journal.Stopped({true, quint32(steps.done()), total}, stopped);
  }
  for (const Refusal &l : steps.left()) moves.left.push_back({moves.entryOf[size_t(l.listIndex)], l.reason});
  const int moved = moves.moving - int(steps.left().size());
  // A run taken back is forgotten once every file has its old name again; one with files
  // left (under temporary names, maybe) stays known to the temporary-names question.
  if (moves.toward == JournalTarget::OldNames && moves.left.empty())
    journal.Forget();
  else if (moves.toward == JournalTarget::OldNames)
    journal.Ended({false, quint32(steps.done()), total});
  else
    journal.Done({false, quint32(steps.done()), total});
  finish();
  return moved;
}

QString JournalRun::doneText(const Located &located, const Moves &moves, int moved, const QString &how,
                             const QString &more) {
  return QStringLiteral("フォルダー「%1」の%2%3 個のファイルを%4にしました%5。%6%7")
      .arg(folderOf(located.record), how)
      .arg(moved)
      .arg(moves.toward == JournalTarget::FinalNames ? QStringLiteral("変換後の名前")
                                                     : QStringLiteral("変換前の名前"),
           moves.already > 0 ? QStringLiteral("（%1 個はすでにその名前でした）").arg(moves.already)
                             : QString(),
           more, leftText(moves.left, located.record));
}

void JournalRun::tell(const QString &text, MessageIcon icon) {
  m_t.ui.messages().show(m_t.ui.window(), text, icon, QString());
}

void JournalRun::tellAfterwards(const QString &text, MessageIcon icon) { m_outcome.tell = {text, icon}; }

// A run on a record that left no file behind reports a success; one that did, a warning.
void JournalRun::tellDone(const QString &text, const Moves &moves) {
  tellAfterwards(text, moves.left.empty() ? MessageIcon::Information : MessageIcon::Warning);
}

template <class Work>
JournalOutcome JournalRun::outcomeOf(Work work) {
  m_outcome = {};
  m_outcome.failure = Dispatcher::Catch(work);
  return std::exchange(m_outcome, {});
}

void JournalRun::tellDamaged(const QString &path, const QString &why) {
  const QString aside = JournalStore::SetAside(path);
  tell(QStringLiteral("変換の記録「%1」は読めないため、使いません（%2）。ファイルには手を付けていません。%3")
           .arg(path, why,
                aside != path ? QStringLiteral("記録は「%1」として残しました").arg(aside)
                              : QStringLiteral("記録はそのまま残してあります")));
}

// ---- recovery at start ----

std::vector<UnfinishedRun> JournalRun::Unfinished() {
  std::vector<QString> damaged;
  const std::vector<JournalStore::Listed> open = JournalStore::Unfinished(&damaged);
  std::vector<UnfinishedRun> runs;
  for (const QString &path : damaged)
    runs.push_back({path, QStringLiteral("変換の記録の形をしていないか、途中で切れています")});
  for (const JournalStore::Listed &l : open) runs.push_back({l.path, QString()});
  return runs;
}

JournalOutcome JournalRun::Recover(const UnfinishedRun &run) {
  return outcomeOf([&] {
    if (run.unreadable.isEmpty())
      recover(run.path);
    else
      tellDamaged(run.path, run.unreadable);
  });
}

void JournalRun::recover(const QString &path) {
  QString why;
  const std::optional<JournalRecord> record = JournalStore::Read(path, why);
  if (!record) {
    tellDamaged(path, why);
    return;
  }
  const bool undoing = record->target == JournalTarget::OldNames;
  const QString cut = undoing ? QStringLiteral("前回、変換を元に戻している途中でプログラムが終了しましたが、")
                              : QStringLiteral("前回、変換が終わらないうちにプログラムが終了しましたが、");
  std::optional<Located> located = locate(path, *record, cut);
  if (!located) return;
  const QString folder = folderOf(*record);
  Question q;
  q.kind = QStringLiteral("recovery");
  q.icon = MessageIcon::Warning;
  q.text = QStringLiteral(
               "前回、フォルダー「%1」で%2が終わらないうちに、プログラムが終了しました（%3 に始めた、"
               "%4 個のファイルの変換）。\n今の名前：%5。\n\n")
               .arg(folder, undoing ? QStringLiteral("変換を元に戻す作業") : QStringLiteral("名前の変換"),
                    whenOf(record->startedMs))
               .arg(record->entries.size())
               .arg(countsText(countOf(located->at)));
  q.text += undoing ? QStringLiteral(
                          "続きを実行：残りのファイルも変換前の名前に戻します。\n"
                          "元に戻す：すべてのファイルを変換後の名前に戻します（元に戻す前の名前）。\n")
                    : QStringLiteral(
                          "続きを実行：残りのファイルを変換後の名前にします。\n"
                          "元に戻す：すべてのファイルを変換前の名前に戻します。\n");
  q.text += QStringLiteral("そのまま：名前は今のままにして、この変換の記録を消します。");
  q.answers = {Captions::Continue, Captions::Undo, Captions::Leave};
  q.enterAnswer = 0;
  q.escapeAnswer = 2;
  const Reply reply = m_t.ui.messages().ask(m_t.ui.window(), q);
  if (reply.is(Captions::Leave)) {
    JournalStore::Forget(path);
    tell(QStringLiteral(
             "フォルダー「%1」のファイルの名前はそのままにして、前回の変換の記録を消しました（%2）。")
             .arg(folder, countsText(countOf(located->at))),
         MessageIcon::Information);
    return;
  }
  const JournalTarget toward =
      reply.is(Captions::Continue) == !undoing ? JournalTarget::FinalNames : JournalTarget::OldNames;
  Moves moves = plan(*located, toward);
  const int moved = carry(*located, moves);
  tellDone(doneText(*located, moves, moved,
                    reply.is(Captions::Continue) ? QStringLiteral("前回の作業の続きを行い、")
                                                 : QStringLiteral("前回の作業を元に戻し、"),
                    QString()),
           moves);
}

// ---- undo ----

JournalOutcome JournalRun::UndoLast() {
  return outcomeOf([&] {
    const std::optional<JournalStore::Listed> last = JournalStore::LastUndoable();
    if (!last) return;
    QString why;
    const std::optional<JournalRecord> record = JournalStore::Read(last->path, why);
    if (!record) {
      tellDamaged(last->path, why);
      return;
    }
    std::optional<Located> located = locate(last->path, *record, QStringLiteral("変換を元に戻せません。"));
    if (!located) return;
    Moves moves = plan(*located, JournalTarget::OldNames);
    const QString folder = folderOf(*record);
    // Kept: the files may be back once a share is there again, and the user may try again.
    if (moves.moving == 0) {
      tell(QStringLiteral("フォルダー「%1」の %2 の変換で名前を変えたファイルは、どれも元に戻せません。"
                          "この変換の記録は残してあります。%3")
               .arg(folder, whenOf(record->startedMs), leftText(moves.left, *record)));
      return;
    }
    Question q;
    q.kind = QStringLiteral("undo");
    q.icon = MessageIcon::Question;
    q.text = QStringLiteral("%1 個のファイルの名前を元に戻しますか？").arg(moves.moving) +
             QStringLiteral("\n（フォルダー「%1」、%2 の変換）").arg(folder, whenOf(record->startedMs));
    if (!moves.left.empty())
      q.text +=
          QStringLiteral("\n%1 個のファイルは元に戻せないため、そのままにします。").arg(moves.left.size());
    q.answers = {Captions::Yes, Captions::No};
    q.enterAnswer = 0;
    q.escapeAnswer = 1;
    if (!m_t.ui.messages().ask(m_t.ui.window(), q).is(Captions::Yes)) return;
    const int moved = carry(*located, moves);
    if (!moves.left.empty())
      tellAfterwards(QStringLiteral("フォルダー「%1」の %2 個のファイルの名前を元に戻しました。%3")
                         .arg(folder)
                         .arg(moved)
                         .arg(leftText(moves.left, located->record)),
                     MessageIcon::Warning);
  });
}

// ---- the temporary-names question ----

std::optional<KnownRun> JournalRun::Knowing(const platform::FolderHandle &folder,
                                            const std::vector<QByteArray> &temporaryNames) {
  const QByteArray path = platform::encodePath(folder.path());
  QSet<QByteArray> names;
  for (const QByteArray &n : temporaryNames) names.insert(n);
  const std::vector<JournalStore::Listed> all = JournalStore::List();
  for (auto it = all.crbegin(); it != all.crend(); ++it) {
    QString why;
    std::optional<JournalRecord> record = JournalStore::Read(it->path, why);
    if (!record || record->folder != path) continue;
    for (const JournalEntry &e : record->entries)
      if (names.contains(e.temporaryName)) return KnownRun{it->path, std::move(*record)};
  }
  return std::nullopt;
}

QString JournalRun::KnownRunText(const KnownRun &run) {
  const QString state = !run.record.end           ? QStringLiteral("終わっていない")
                        : run.record.end->stopped ? QStringLiteral("途中で止まった")
                                                  : QStringLiteral("終わった");
  return QStringLiteral("これらのファイルは、%1 に始めた%2変換（%3 個のファイル）の記録にあります。")
      .arg(whenOf(run.record.startedMs), state)
      .arg(run.record.entries.size());
}

JournalOutcome JournalRun::Resume(const KnownRun &run, JournalTarget toward) {
  return outcomeOf([&] {
    std::optional<Located> located = locate(run.path, run.record, QString());
    if (!located) return;
    Moves moves = plan(*located, toward);
    const int moved = carry(*located, moves);
    tellDone(doneText(*located, moves, moved, QString(), QStringLiteral("新しい変換はしていません。")),
             moves);
  });
}

}  // namespace rb::rename
