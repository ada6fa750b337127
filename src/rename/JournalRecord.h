#pragma once

#include "MovePlan.h"
#include "RenamePlan.h"
#include "platform/FolderHandle.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The record of a rename run, written to the disk before its first rename so that a run
// cut short (the program killed, the power lost) can be finished or taken back, and a run
// that ended can be undone. It holds no state of the run's progress: where each file is
// is found from which of its names holds it, by what the file is (its identity), so the
// run writes nothing per rename.
namespace rb::rename {

// What a file is, as a rename leaves it: its inode on its device, its size, the time its
// content last changed, and where the record knows files by their content, a digest of
// its first bytes (FileIdentityRule).
struct FileIdentity {
  quint64 device = 0, inode = 0;  // 0: the platform layer cannot tell
  qint64 size = 0;
  qint64 modifiedNs = 0;
  quint64 head = 0;  // 0: not read (known by number, or the file could not be read)
  bool operator==(const FileIdentity &) const = default;
};

// What the record knows its files by.
enum class KnownBy : quint8 {
  Number = 0,   // the inode, where the volume keeps it across renames and mounts
  Content = 1,  // the size, the time and the first bytes, where it does not (sshfs)
};

// One file of the run: its names in native bytes, bare, in the run's folder.
struct JournalEntry {
  QByteArray oldName;        // before the run
  QByteArray temporaryName;  // where it steps aside (phase 1, or an undo where names
                             // cross); empty when the name is too short to have one
  QByteArray finalName;      // after the run
  FileIdentity identity;
};

// Which names the run recorded is bringing its files to.
enum class JournalTarget : quint8 {
  FinalNames = 1,  // the rename itself, or a recovery that finishes it
  OldNames = 2,    // an undo, or a recovery that takes the run back
};

// How a run ended, added to the record once it is over.
struct JournalEnd {
  bool stopped = false;    // by a failure, part-way
  quint32 stepsDone = 0;   // renames carried out
  quint32 stepsTotal = 0;  // renames the run had planned
  bool operator==(const JournalEnd &) const = default;
};

struct JournalRecord {
  JournalTarget target = JournalTarget::FinalNames;
  qint64 startedMs = 0;  // when the rename was first run (ms since 1970)
  qint64 writtenMs = 0;  // when this record was last written: the newest is undone first
  QByteArray folder;     // the run's folder, a full path in native bytes
  platform::FolderIdentity folderIdentity;
  platform::VolumeKind volume = platform::VolumeKind::Other;
  KnownBy knownBy = KnownBy::Number;
  std::vector<JournalEntry> entries;
  std::optional<JournalEnd> end;  // none while the run is under way (or was cut short)
};

// The record as its file holds it: a header with the body's length and checksum, the
// body; the end, when there is one, is added after it by EncodeJournalEnd. Written in
// the second form (each file with its head digest, the header with KnownBy); records of
// the first form, written before there was a head, read as known by number.
QByteArray EncodeJournal(const JournalRecord &record);
QByteArray EncodeJournalEnd(const JournalEnd &end);

// The record in `bytes`, or nothing when they are not a whole record (`why` says what
// is wrong, in words). An end that is not whole is no end: the run is taken as cut short.
std::optional<JournalRecord> DecodeJournal(const QByteArray &bytes, QString &why);

// What the first bytes of a record and its last ones tell without reading the whole: for
// sorting the records and telling those that ended from those cut short.
struct JournalSummary {
  JournalTarget target = JournalTarget::FinalNames;
  qint64 writtenMs = 0;
  std::optional<JournalEnd> end;
};
constexpr int JournalHeadBytes = 64;  // at most what DecodeJournalSummary needs of the head
constexpr int JournalEndBytes = 32;   // the size of an end
std::optional<JournalSummary> DecodeJournalSummary(const QByteArray &head, const QByteArray &tail,
                                                   qint64 fileSize);

// Whether `now` is the file recorded as `recorded` by its number, size and time. Where
// inode numbers do not last (FAT and exFAT volumes give new ones on every mount) only the
// size and the time count. FileIdentityRule adds the content where the record knows files
// by it.
bool SameFile(const FileIdentity &recorded, const platform::EntryFacts &now, platform::VolumeKind volume);
FileIdentity IdentityOf(const platform::EntryFacts &facts);

// The record of a run about to start: every file the plan renames with its three names
// and its identity, looked at now. Throws a Failure naming the first file that cannot be
// looked at (gone since the list was read): the run would stop there.
JournalRecord RecordRun(const RenamePlan &plan, const RenameRequest &request,
                        const platform::FolderHandle &folder);

// The names a file of the record can be under.
enum class NameKind { Old, Temporary, Final, Missing };

// Where each file of the record is in the folder now: under which of its names the file
// with its identity is (Missing: under none; removed, renamed by hand, or changed).
std::vector<NameKind> LocateFiles(const JournalRecord &record, const platform::FolderHandle &folder);

}  // namespace rb::rename
