#pragma once

#include "JournalRecord.h"
#include "platform/FolderHandle.h"
#include "toolkit/Failure.h"
#include "toolkit/Question.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace rb {
class JobDelegate;
}

namespace rb::rename {

class RunProbe;

// What the undo and the recovery of recorded runs use of the main window: its questions
// and messages and its notice, through the window's delegate.
struct JournalRunTarget {
  JobDelegate &ui;
  RunProbe *probe = nullptr;  // tests' only
};

// A recorded run, and where its record is.
struct KnownRun {
  QString path;
  JournalRecord record;
};

// What an undo or a recovery changed, for the window to show: the folders whose names
// changed (the lists that show them are read again), then what there is to tell of it,
// then what stopped it.
struct JournalOutcome {
  std::vector<QString> changedFolders;
  struct Told {
    QString text;
    MessageIcon icon = MessageIcon::Information;
  };
  std::optional<Told> tell;
  std::optional<Failure> failure;
};

// A record a run left unfinished, found at start: readable or not (`unreadable` says
// why; such a record is set aside and told of, never acted on).
struct UnfinishedRun {
  QString path;
  QString unreadable;
};

// The undo of the last runs and the recovery of runs cut short, both worked from the
// runs' journals and both run like a rename: under the run guard (the caller holds it),
// with the notice, the record rewritten before the first rename with where the run now
// brings the files, so a kill during an undo or a recovery is recovered in turn. A file
// is moved only when it is found by its identity under one of its names and its new name
// is free (through its temporary name where names cross); nothing is ever replaced, and
// every file left where it is is named afterwards, with why.
class JournalRun {
 public:
  explicit JournalRun(const JournalRunTarget &target) : m_t(target) {}

  // At start: the records of runs that never ended. Each is asked about (finish it, take
  // it back, leave the folder as it is) and done by Recover, which tells how it went;
  // one that cannot be read is told of and set aside, never acted on.
  static std::vector<UnfinishedRun> Unfinished();
  JournalOutcome Recover(const UnfinishedRun &run);

  // ファイル → 元に戻す: the last run that ended, back to its old names, once the user
  // says so. The run before it is next.
  JournalOutcome UndoLast();
  static bool CanUndo();

  // The newest record of `folder` that knows files of it under one of these names as
  // their temporary ones.
  static std::optional<KnownRun> Knowing(const platform::FolderHandle &folder,
                                         const std::vector<QByteArray> &temporaryNames);
  // What the temporary-names question says of such a run.
  static QString KnownRunText(const KnownRun &run);
  // Brings the files of a known run to the names `toward`, and tells what was done.
  JournalOutcome Resume(const KnownRun &run, JournalTarget toward);

 private:
  struct Located;
  struct Moves;

  std::optional<Located> locate(const QString &path, const JournalRecord &record, const QString &why);
  Moves plan(const Located &located, JournalTarget toward) const;
  int carry(Located &located, Moves &moves);
  void recover(const QString &path);
  void tellDamaged(const QString &path, const QString &why);
  void tell(const QString &text, MessageIcon icon = MessageIcon::Warning);
  // What a carried run has to tell, once the window shows its folder again.
  void tellAfterwards(const QString &text, MessageIcon icon);
  void tellDone(const QString &text, const Moves &moves);
  template <class Work>
  JournalOutcome outcomeOf(Work work);
  // What a run on a record did: `how` before the count, `more` after the first sentence.
  static QString doneText(const Located &located, const Moves &moves, int moved, const QString &how,
                          const QString &more);

  JournalRunTarget m_t;
  JournalOutcome m_outcome;  // of the command under way
};

}  // namespace rb::rename
