#include "BatchRename.h"

#include "HenkancyuNotice.h"
#include "JournalRun.h"
#include "RunJournal.h"
#include "RunProbe.h"
#include "StepRun.h"
#include "TakenDates.h"
#include "TemporaryName.h"
#include "platform/FileSystem.h"
#include "platform/WorkerPool.h"
#include "toolkit/FolderFailure.h"
#include "toolkit/MainFormState.h"
#include "toolkit/MessageSink.h"
#include "toolkit/RunGuard.h"

#include <QScopeGuard>

namespace rb::rename {

bool BatchRename::Running() { return RunGuard::Running(); }

PreparedRun BatchRename::Prepare(Refusals refusals) const {
  PreparedRun p;
  p.opened = p.folder.open(m_t.folder);
  // Whatever else the folder holds keeps its name: a file outside the list, a folder, a
  // link that leads nowhere. It is read while the plan forms the files' new names; unread,
  // the names are left for the disk to refuse.
  std::vector<FolderEntry> entries;
  platform::FileResult listed;
  platform::PoolTask reading;
  const auto read = qScopeGuard([&] {
    if (reading.joinable()) reading.join();
  });
  if (p.opened.ok()) reading = platform::PoolTask([&] { listed = p.folder.readNames(entries); });
  p.request = m_t.request();
  if (p.opened.ok()) p.request.rules = p.folder.nameRules();
  const auto entriesRead = [&] {
    if (!reading.joinable()) return;
    reading.join();
    p.request.entries = std::move(entries);
  };
  // The companions are found among the folder's entries, so those are read first.
  if (m_t.companions == Companions::Along) entriesRead();
  if (p.request.order == NumberingOrder::Taken && m_t.dates && p.opened.ok()) {
    std::vector<QByteArray> names;
    std::vector<size_t> of;
    for (size_t i = 0; i < p.request.files.size(); ++i)
      if (p.request.files[i].selected) {
        names.push_back(p.request.files[i].native);
        of.push_back(i);
      }
    const std::vector<TakenDate> dates = m_t.dates->Of(p.folder, names);
    for (size_t k = 0; k < of.size(); ++k) p.request.files[of[k]].taken = dates[k];
  }
  if (p.request.order != NumberingOrder::Name || m_t.companions != Companions::Alone)
    ArrangeRun(p.request, m_t.companions);
  // Unread, the companions would be left behind under their old names without a word.
  if (m_t.companions == Companions::Along && p.opened.ok() && !listed.ok())
    for (size_t i = 0; i < p.request.files.size(); ++i)
      if (p.request.files[i].selected) {
        p.request.refusedBefore.push_back(
            {int(i), Failure::fromFile(listed, QStringLiteral("フォルダー「%1」の中を読めないため、RAW・XMP "
                                                              "ファイルを探せません")
                                                   .arg(p.request.folder))
                         .description()});
        break;
      }
  p.plan = PlanRename(p.request, refusals, entriesRead);
  entriesRead();
  return p;
}

RenameOutcome BatchRename::Run() {
  // While it yields, the user's input goes nowhere: a folder change or a second run
  // started under it would rename files of another folder under this run's names.
  const RunGuard run(&m_t.mainWindow);
  RenameOutcome outcome;
  if (!run.active()) return outcome;
  outcome.started = true;
  try {
    RunGuarded(outcome);
  } catch (const Failure &f) {
    outcome.failure = f;
  }
  return outcome;
}

void BatchRename::RunGuarded(RenameOutcome &outcome) {
  // The run works in the folder it planned for, held open: a folder moved, removed or
  // replaced under the same path while the run yields is noticed, never renamed in.
  const PreparedRun prepared = Prepare(Refusals::StopAtFirst);
  const RenamePlan &plan = prepared.plan;
  if (plan.startCurrentNumber) m_t.state.CurrentNumber = *plan.startCurrentNumber;
  if (plan.digitCount) m_t.state.DigitCount = *plan.digitCount;
  if (plan.destPath) m_t.state.DestPath = *plan.destPath;

  // Asked before anything else is said of the run: the files may be what is left of an
  // earlier one, and the user may rather put them right first.
  if ((!plan.steps.empty() || plan.refused) && !GoOnWithTemporaryNames(prepared)) return;
  if (!plan.steps.empty() && !prepared.opened.ok())
    throw FolderFailure(prepared.opened, prepared.request.folder);
  Execute(prepared);
  if (plan.failure) throw *plan.failure;
  outcome.nextStart = plan.nextStart;
  outcome.renamedFolder = prepared.request.folder;
}

// Files still carrying the temporary names of a run that did not finish (the program
// killed, the power lost) would be numbered among the others in their present order and
// the old sequence lost: the user decides. Where the journal of that run knows them, it
// can be finished or taken back instead.
bool BatchRename::GoOnWithTemporaryNames(const PreparedRun &run) const {
  constexpr int ShownNames = 10;
  QStringList marked;
  std::vector<QByteArray> natives;
  for (const ListedFile &f : run.request.files) {
    if (!f.selected || !f.name.contains(TemporaryMark())) continue;
    if (natives.size() < ShownNames) marked << QStringLiteral("「%1」").arg(f.name);
    natives.push_back(f.native.isEmpty() ? platform::encodePath(f.name) : f.native);
  }
  if (natives.empty()) return true;
  const int count = int(natives.size());
  if (count > ShownNames) marked << QStringLiteral("ほか %1 件").arg(count - ShownNames);
  const std::optional<KnownRun> known =
      run.opened.ok() ? JournalRun::Knowing(run.folder, natives) : std::optional<KnownRun>();
  Question q;
  q.kind = QStringLiteral("temporaryNames");
  q.icon = MessageIcon::Warning;
  q.text = QStringLiteral(
               "次のファイルの名前には、変換の途中で使う一時的な名前の印「%1」が付いています。"
               "前の変換が途中で終わったときに残ったファイルかもしれません。\n%2\n")
               .arg(TemporaryMark(), marked.join(QLatin1Char('\n')));
  if (!known) {
    q.text += QStringLiteral(
        "このまま変換すると、これらのファイルにも今の並び順で番号を付けます。変換を続けますか？");
    q.answers = {Captions::Yes, Captions::No};
  } else {
    q.text += JournalRun::KnownRunText(*known) +
              QStringLiteral(
                  "\n\n続きを実行：その変換を最後まで行います（新しい変換はしません）。\n"
                  "元に戻す：その変換の前の名前に戻します（新しい変換はしません）。\n"
                  "はい：これらのファイルにも今の並び順で番号を付けて変換します。\n"
                  "いいえ：何もしません。");
    q.answers = {Captions::Continue, Captions::Undo, Captions::Yes, Captions::No};
  }
  q.enterAnswer = q.escapeAnswer = int(q.answers.size()) - 1;
  const Reply reply = m_t.messages.ask(&m_t.mainWindow, q);
  if (known && (reply.is(Captions::Continue) || reply.is(Captions::Undo))) {
    JournalRun({m_t.mainWindow, m_t.messages, m_t.notice, m_t.folderChanged, m_t.probe})
        .Resume(*known, reply.is(Captions::Continue) ? JournalTarget::FinalNames : JournalTarget::OldNames);
    return false;
  }
  return reply.is(Captions::Yes);
}

void BatchRename::Execute(const PreparedRun &run) {
  const RenamePlan &plan = run.plan;
  // The journal reaches the disk before the first rename; without it the run does not start.
  JournalRecord record;
  std::optional<RunJournal> journal;
  if (!plan.steps.empty()) {
    record = RecordRun(plan, run.request, run.folder);
    journal.emplace(record);
  }
  StepRun steps(run.folder, m_t.notice, QStringLiteral("変換"), m_t.probe);
  const auto total = quint32(plan.steps.size());
  try {
    steps.run(plan.steps, StepRun::OnFailure::Stop,
              [this](const RenameStep &step) { m_t.state.CurrentNumber = step.number; });
  } catch (const Failure &stopped) {
    if (!journal) throw;
    journal->Stopped({true, quint32(steps.done()), total}, stopped);
  }
  if (journal) journal->Done({false, total, total});
}

}  // namespace rb::rename
