#pragma once

#include "JournalRecord.h"
#include "platform/FolderHandle.h"
#include "toolkit/Failure.h"

#include <QString>

namespace rb::rename {

// The journal of one run (a rename, an undo, a recovery) in `folder` from the record
// written before its first rename to the run's end, in the store of JournalStore. Every
// write reaches the disk before it returns, and the folder's renames reach it before the
// run's end is written or its record removed: a record marked ended matches the names on
// the disk whatever the power does. Where the folder cannot be flushed the record is left
// as under way (and the next start asks), with a Failure that says so.
class RunJournal {
 public:
  // Writes `record` as a new run's record, or over the record at `path`, its end left
  // off: from now until the run's end, the run counts as under way. Throws a Failure naming
  // the file and the cause when it cannot be written: the run must not start. `record`
  // is the one the run goes on with; it must outlive this journal.
  RunJournal(JournalRecord &record, const platform::FolderHandle &folder, const QString &path = QString());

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

  // A rename of the run gave a file another number: from now on the record knows its
  // files by their content (FileIdentityRule::KnowByContent), written over the old one.
  void KnowByContent();

 private:
  // The folder's renames flushed; a Failure naming the folder and what is left when not.
  void flushFolder(const QString &left) const;

  JournalRecord &m_record;
  const platform::FolderHandle &m_folder;
  QString m_path;
};

}  // namespace rb::rename
