#include "BatchRename.h"

#include "JournalRun.h"
#include "NameForm.h"
#include "RunJournal.h"
#include "RunProbe.h"
#include "StepRun.h"
#include "TakenDates.h"
#include "TemporaryName.h"
#include "platform/FileSystem.h"
#include "platform/WorkerPool.h"
#include "toolkit/FolderFailure.h"
#include "toolkit/JobDelegate.h"
#include "toolkit/MessageSink.h"
#include "toolkit/RunGuard.h"
#include "toolkit/Yield.h"

namespace rb::rename {

bool BatchRename::Running() { return RunGuard::Running(); }

FolderReading::FolderReading(const QString &folder) : m_opened(m_folder.open(folder)) {
  if (m_opened.ok()) m_reading = platform::PoolTask([this] { m_listed = m_folder.readNames(m_entries); });
}

std::vector<FolderEntry> FolderReading::take(platform::FileResult &listed) {
  if (m_reading.joinable()) m_reading.join();
  listed = m_listed;
  return std::move(m_entries);
}

PreparedRun BatchRename::Prepare(RenameRequest request, FolderReading &reading, Refusals refusals) const {
  PreparedRun p;
  p.opened = reading.opened();
  p.request = std::move(request);
  // Whatever else the folder holds keeps its name: a file outside the list, a folder, a
  // link that leads nowhere. It is read while the plan forms the files' new names; unread,
  // the names are left for the disk to refuse.
  platform::FileResult listed;
  bool entriesTaken = false;
  if (p.opened.ok()) p.request.rules = reading.folder().nameRules();
  const auto entriesRead = [&] {
    if (entriesTaken || !p.opened.ok()) return;
    entriesTaken = true;
    p.request.entries = reading.take(listed);
  };
  // The companions are found among the folder's entries, so those are read first.
  if (m_t.companions == Companions::Along) entriesRead();
  if (NamesNeedDates(p.request) && m_t.dates && p.opened.ok()) {
    std::vector<QByteArray> names;
    std::vector<size_t> of;
    for (size_t i = 0; i < p.request.files.size(); ++i)
      if (p.request.files[i].selected) {
        names.push_back(p.request.files[i].native);
        of.push_back(i);
      }
    // The readers take a while on many files, or on one that stops its reader: the
    // window paints meanwhile (its input is the guard's).
    const std::vector<TakenDate> dates = m_t.dates->Of(reading.folder(), names, [] { DoEvents(); });
    for (size_t k = 0; k < of.size(); ++k) p.request.files[of[k]].taken = dates[k];
    // The cameras' clocks set right before the order and the names are made.
    CorrectDates(p.request.files, p.request.clocks);
  }
  if (RowOf(p.request.order).before || m_t.companions != Companions::Alone)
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

RenameOutcome BatchRename::Run(RenameRequest request, FolderReading &reading) {
  // While it yields, the user's input goes nowhere: a folder change or a second run
  // started under it would rename files of another folder under this run's names.
  const RunGuard run(m_t.ui.window());
  RenameOutcome outcome;
  if (!run.active()) return outcome;
  outcome.started = true;
  try {
    RunGuarded(std::move(request), reading, outcome);
  } catch (const Failure &f) {
    outcome.failure = f;
  }
  return outcome;
}

void BatchRename::RunGuarded(RenameRequest request, FolderReading &reading, RenameOutcome &outcome) {
  // The run works in the folder it planned for, held open: a folder moved, removed or
  // replaced under the same path while the run yields is noticed, never renamed in.
  const PreparedRun prepared = Prepare(std::move(request), reading, Refusals::StopAtFirst);
  const RenamePlan &plan = prepared.plan;
  if (plan.startCurrentNumber) outcome.currentNumber = *plan.startCurrentNumber;
  if (plan.digitCount) outcome.digitCount = *plan.digitCount;
  if (plan.destPath) outcome.destPath = *plan.destPath;

  // Asked before anything else is said of the run: the files may be what is left of an
  // earlier one, and the user may rather put them right first.
  if ((!plan.steps.empty() || plan.refused) && !GoOnWithTemporaryNames(prepared, reading, outcome)) return;
  if (!plan.steps.empty() && !prepared.opened.ok())
    throw FolderFailure(prepared.opened, prepared.request.folder);
  Execute(prepared, reading, outcome);
  if (plan.failure) throw *plan.failure;
  outcome.nextStart = plan.nextStart;
  outcome.renamedFolder = prepared.request.folder;
}

// Files still carrying the temporary names of a run that did not finish (the program
// killed, the power lost) would be numbered among the others in their present order and
// the old sequence lost: the user decides. Where the journal of that run knows them, it
// can be finished or taken back instead.
bool BatchRename::GoOnWithTemporaryNames(const PreparedRun &run, const FolderReading &reading,
                                         RenameOutcome &outcome) const {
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
      run.opened.ok() ? JournalRun::Knowing(reading.folder(), natives) : std::optional<KnownRun>();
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
  const Reply reply = m_t.ui.messages().ask(m_t.ui.window(), q);
  if (known && (reply.is(Captions::Continue) || reply.is(Captions::Undo))) {
    const JournalOutcome resumed =
        JournalRun({m_t.ui, m_t.probe})
            .Resume(*known,
                    reply.is(Captions::Continue) ? JournalTarget::FinalNames : JournalTarget::OldNames);
    outcome.changedFolders = resumed.changedFolders;
    outcome.tell = resumed.tell;
    if (resumed.failure) throw *resumed.failure;
    return false;
  }
  return reply.is(Captions::Yes);
}

void BatchRename::Execute(const PreparedRun &run, const FolderReading &reading, RenameOutcome &outcome) {
  const RenamePlan &plan = run.plan;
  // The journal reaches the disk before the first rename; without it the run does not start.
  JournalRecord record;
  std::optional<RunJournal> journal;
  if (!plan.steps.empty()) {
    record = RecordRun(plan, run.request, reading.folder());
    journal.emplace(record, reading.folder());
  }
  StepRun steps(reading.folder(), m_t.ui, QStringLiteral("変換"), m_t.probe);
  if (journal && record.knownBy == KnownBy::Number)
    steps.whenRenumbered([&journal] { journal->KnowByContent(); });
  const auto total = quint32(plan.steps.size());
  try {
    steps.run(plan.steps, StepRun::OnFailure::Stop,
              [&outcome](const RenameStep &step) { outcome.currentNumber = step.number; });
  } catch (const Failure &stopped) {
    if (!journal) throw;
    journal->Stopped({true, quint32(steps.done()), total}, stopped);
  }
  if (journal) journal->Done({false, total, total});
}

}  // namespace rb::rename
