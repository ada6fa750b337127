#pragma once

#include "JournalRecord.h"
#include "platform/FolderHandle.h"

#include <QByteArray>
#include <QtGlobal>

namespace rb::rename {

// How a run's record knows its files again, under whichever of their names they are.
// Where the volume keeps a file's number across renames and mounts, the number, the size
// and the modified time say which file it is. Where it does not (sshfs numbers its nodes
// anew on every mount and gives a file renamed by link a new one; FAT and exFAT number
// entries by where they sit), the number says nothing: the size, the time and the bytes
// of the file's first block do. A file changed or replaced since differs in one of them.
class FileIdentityRule {
 public:
  // The bytes of a file that its head digest covers: the first block.
  static constexpr qsizetype HeadBytes = 4096;
  // Files whose heads are worth threads of their own: on a network share each read waits
  // a round trip or more, and the reads of a few threads overlap.
  static constexpr size_t HeadsWorthThreads = 64;

  // What a new record in `folder` knows its files by.
  static KnownBy For(const platform::FolderHandle &folder);

  // The head digest of the file `name` of `folder`: 0 when it cannot be read.
  static quint64 HeadOf(const platform::FolderHandle &folder, const QByteArray &name);

  // Reads the head digest of every file of the record under its old name, the files'
  // names before the run (RecordRun, before the first rename).
  static void RecordHeads(JournalRecord &record, const platform::FolderHandle &folder);

  // The record turned to knowing its files by content part-way through its run, when a
  // rename gave a file another number: each file found by its size and time under one of
  // its names, and its head read there.
  static void KnowByContent(JournalRecord &record, const platform::FolderHandle &folder);

  FileIdentityRule(const JournalRecord &record, const platform::FolderHandle &folder)
      : m_record(record), m_folder(folder) {}

  // Whether the entry `name` of the folder is the file recorded as `recorded`.
  bool holds(const QByteArray &name, const FileIdentity &recorded) const;

 private:
  const JournalRecord &m_record;
  const platform::FolderHandle &m_folder;
};

}  // namespace rb::rename
