/*
 * Ties one run to its record in the store: construction begins the record and keeps the path the
 * store returns, and the closing calls end or forget the record at that path.
 */
#include "RunJournal.h"

#include "JournalStore.h"

#include <algorithm>

namespace rb::rename {

RunJournal::RunJournal(JournalRecord &record, const QString &path)
    : m_record(record), m_path(JournalStore::Begin(record, path)) {}

void RunJournal::Done(const JournalEnd &end) {
  // A record without entries counts as unchanged too, since any_of over nothing is false.
  const bool changes = std::any_of(m_record.entries.cbegin(), m_record.entries.cend(),
                                   [](const JournalEntry &e) { return e.oldName != e.finalName; });
  if (!changes) {
    JournalStore::Forget(m_path);
    return;
  }
  JournalStore::End(m_path, end);
  JournalStore::Trim();
}

void RunJournal::Ended(const JournalEnd &end) { JournalStore::End(m_path, end); }

void RunJournal::Forget() { JournalStore::Forget(m_path); }

void RunJournal::Stopped(const JournalEnd &end, const Failure &stopped) {
  try {
    JournalStore::End(m_path, end);
  } catch (const Failure &f) {
    // The run's own failure number is kept; the journal's text only follows on a new line.
    throw Failure(stopped.number(), stopped.description() + QLatin1Char('\n') + f.description());
  }
  throw stopped;
}

}  // namespace rb::rename
