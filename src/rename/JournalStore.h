#pragma once

#include "JournalRecord.h"
#include "toolkit/Failure.h"

#include <QString>

#include <optional>
#include <vector>

namespace rb::rename {

// The rename journals of the user, one file per run in the state folder
// (platform::stateFolder()): the runs that never ended, to be recovered at the next
// start, and the last runs that ended, to be undone, newest first. Every write reaches
// the disk before it returns.
class JournalStore {
 public:
  // The runs kept for undo; older ones are forgotten.
  static constexpr int KeptRuns = 20;

  struct Listed {
    QString path;
    JournalSummary summary;
  };

  // Every record, oldest written first; what cannot even be summarised is in `damaged`.
  // What an interrupted write left (never a record) is removed on the way.
  static std::vector<Listed> List(std::vector<QString> *damaged = nullptr);

  // The records of runs that never ended (the program killed, the power lost).
  static std::vector<Listed> Unfinished(std::vector<QString> *damaged = nullptr);
  // The newest run that ended with its files brought to their new names: what undo
  // takes back first. Nothing when there is none.
  static std::optional<Listed> LastUndoable();

  // Reads and checks the whole record.
  static std::optional<JournalRecord> Read(const QString &path, QString &why);

  // The primitives of RunJournal, which is how the runs keep their journal.
  // Writes `record` as a new run's record (a new file) or over the record at `path`, its
  // end left off: from now until End, the run counts as under way. Throws a Failure
  // naming the file and the cause when it cannot be written: the run must not start.
  static QString Begin(JournalRecord &record, const QString &path = QString());
  // Marks the record's run ended, with how far it got.
  static void End(const QString &path, const JournalEnd &end);
  // Forgets a run: its record is removed.
  static void Forget(const QString &path);
  // A record that cannot be read is set aside under another name, kept for a look but no
  // longer acted on; returns that name.
  static QString SetAside(const QString &path);

  // Forgets the runs that ended beyond the newest KeptRuns.
  static void Trim();
};

}  // namespace rb::rename
