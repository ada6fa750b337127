/*
 * Tells whether a folder entry is the file a journal record means, either by its file number or by
 * size, time and a digest of its first bytes. In content mode the digests have to be stored, by
 * RecordHeads or KnowByContent, before holds is asked; an entry without one is matched by size and
 * time alone.
 */
#include "FileIdentityRule.h"

#include "InSlices.h"

#include <QCryptographicHash>

namespace rb::rename {

namespace {

bool sameSizeAndTime(const FileIdentity &recorded, const platform::EntryFacts &now) {
  return !now.isFolder && now.size == recorded.size && now.modifiedNs == recorded.modifiedNs;
}

}  // namespace

KnownBy FileIdentityRule::For(const platform::FolderHandle &folder) {
  return folder.keepsFileNumbers() ? KnownBy::Number : KnownBy::Content;
}

quint64 FileIdentityRule::HeadOf(const platform::FolderHandle &folder, const QByteArray &name) {
  QByteArray head;
  if (!folder.readHead(name, HeadBytes, head).ok()) return 0;
  const QByteArray sum = QCryptographicHash::hash(head, QCryptographicHash::Sha256);
  quint64 digest = 0;
  // The first eight bytes of the hash are packed with the first one highest.
  for (int i = 0; i < 8; ++i) digest = digest << 8 | quint8(sum[i]);
  return digest != 0 ? digest : 1;  // 0 stands for a head not read
}

void FileIdentityRule::RecordHeads(JournalRecord &record, const platform::FolderHandle &folder) {
  InSlices(
      record.entries.size(),
      [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
          record.entries[i].identity.head = HeadOf(folder, record.entries[i].oldName);
      },
      HeadsWorthThreads);
}

// The run may have left a file under its old, temporary or final name; the first one whose size
// and time match is read.
void FileIdentityRule::KnowByContent(JournalRecord &record, const platform::FolderHandle &folder) {
  record.knownBy = KnownBy::Content;
  InSlices(
      record.entries.size(),
      [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
          JournalEntry &e = record.entries[i];
          // Cleared first, so a file found under none of its names keeps 0 and not an outdated
          // digest.
          e.identity.head = 0;
          for (const QByteArray *name : {&e.oldName, &e.temporaryName, &e.finalName}) {
            platform::EntryFacts facts;
            if (name->isEmpty() || !folder.stat(*name, facts).ok() || !sameSizeAndTime(e.identity, facts))
              continue;
            e.identity.head = HeadOf(folder, *name);
            break;
          }
        }
      },
      HeadsWorthThreads);
}

bool FileIdentityRule::holds(const QByteArray &name, const FileIdentity &recorded) const {
  platform::EntryFacts facts;
  if (name.isEmpty() || !m_folder.stat(name, facts).ok()) return false;
  if (m_record.knownBy == KnownBy::Number) return SameFile(recorded, facts, m_record.volume);
  // The cheap comparison goes first, so the file is opened only when size and time already agree.
  if (!sameSizeAndTime(recorded, facts)) return false;
  // A file whose head could not be read when it was recorded goes by its size and time.
  return recorded.head == 0 || HeadOf(m_folder, name) == recorded.head;
}

}  // namespace rb::rename
