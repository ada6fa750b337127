/*
 * Every ending of a run goes through flushFolder before it touches the store, so a failed flush
 * throws while the record still counts as under way. The path that Begin returns to the
 * constructor is what the later calls use to find the record. KnowByContent rewrites that record
 * midway, without a flush.
 */
#include "RunJournal.h"

#include "FileIdentityRule.h"
#include "JournalStore.h"
#include "toolkit/FolderText.h"

#include <algorithm>

namespace rb::rename {

namespace {

// What a run whose folder could not be flushed leaves of its record.
const QString NotEnded =
    QStringLiteral("終わったことにしていないため、次に起動したときに、この変換について尋ねます");

}  // namespace

RunJournal::RunJournal(JournalRecord &record, const platform::FolderHandle &folder, const QString &path)
    : m_record(record), m_folder(folder), m_path(JournalStore::Begin(record, path)) {}

void RunJournal::flushFolder(const QString &left) const {
  if (const platform::FileResult r = m_folder.flush(); !r.ok())
    throw Failure::fromFile(
        r, QStringLiteral("フォルダー「%1」での名前の変更をディスクに書き込めません。変換の記録「%2」は%3")
               .arg(NormalizeFolderPath(m_folder.path()), m_path, left));
}

void RunJournal::Done(const JournalEnd &end) {
  flushFolder(NotEnded);
  // Also false for a record with no entries, which is then forgotten like one whose names all
  // stayed.
  const bool changes = std::any_of(m_record.entries.cbegin(), m_record.entries.cend(),
                                   [](const JournalEntry &e) { return e.oldName != e.finalName; });
  if (!changes) {
    JournalStore::Forget(m_path);
    return;
  }
  JournalStore::End(m_path, end);
  JournalStore::Trim();
}

void RunJournal::Ended(const JournalEnd &end) {
  flushFolder(NotEnded);
  JournalStore::End(m_path, end);
}

void RunJournal::Forget() {
  flushFolder(QStringLiteral("消さずに残してあり、次に起動したときに、この変換について尋ねます"));
  JournalStore::Forget(m_path);
}

void RunJournal::KnowByContent() {
  FileIdentityRule::KnowByContent(m_record, m_folder);
  // Passing m_path makes this overwrite the run's record instead of starting a second one.
  JournalStore::Begin(m_record, m_path);
}

void RunJournal::Stopped(const JournalEnd &end, const Failure &stopped) {
  try {
    flushFolder(QStringLiteral("止まったことにしていないため、次に起動したときに、この変換について尋ねます"));
    JournalStore::End(m_path, end);
  } catch (const Failure &f) {
    // The number stays that of the failure that stopped the run; only the text grows.
    throw Failure(stopped.number(), stopped.description() + QLatin1Char('\n') + f.description());
  }
  // Outside the try, or the catch above would take it and append its own description to itself.
  throw stopped;
}

}  // namespace rb::rename
