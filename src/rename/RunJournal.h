#pragma once

#include "JournalRecord.h"
#include "toolkit/Failure.h"

#include <QString>

namespace rb::rename {

// The journal of one run (a rename, an undo, a recovery) from the record written before
// its first rename to the run's end, in the store of JournalStore. Every write reaches the
// disk before it returns.
class RunJournal {
 public:
  // Writes `record` as a new run's record, or over the record at `path`, its end left
  // off: from now until the run's end, the run counts as under way. Throws a Failure naming
  // the file and the cause when it cannot be written: the run must not start. `record`
  // is the one the run goes on with; it must outlive this journal.
  explicit RunJournal(JournalRecord &record, const QString &path = QString());

  const QString &path() const { return m_path; }

  // Ended with its files at the record's new names: kept for undo (with the oldest runs
  // forgotten), or forgotten when the run changed no name.
  void Done(const JournalEnd &end);
  // Ended, kept as it is (known to undo and to the temporary-names question).
  void Ended(const JournalEnd &end);
  // Ended with nothing left to know of it: the record is removed.
  void Forget();
  // Stopped by `stopped`: marked so, then `stopped` thrown (with the journal's own
  // failure, should it fail too).
  [[noreturn]] void Stopped(const JournalEnd &end, const Failure &stopped);

 private:
  const JournalRecord &m_record;
  QString m_path;
};

}  // namespace rb::rename
