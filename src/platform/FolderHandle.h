#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// A folder held open by what it is rather than by its path: file calls go through the
// folder itself (a directory descriptor where the OS has one), so a folder renamed,
// removed or replaced by another under the same path while a command runs is noticed
// and never acted on in its stead. Names inside it are bare names in native bytes, as
// the lists give them (FileListBox::NativeName), so a name that is not valid text is
// still reached by what it really is.
namespace rb::platform {

// Which folder a path led to when it was opened.
struct FolderIdentity {
  quint64 device = 0;
  quint64 inode = 0;
  bool operator==(const FolderIdentity &) const = default;
};

// Whether the folder's path still leads to the folder held.
enum class FolderState {
  Same,         // the path leads to the folder held
  Gone,         // nothing is at the path any more (or something that is not a folder)
  Replaced,     // another folder stands at the path
  Unreachable,  // the path cannot be looked at (permissions, a volume gone)
};

// The volume kinds whose naming rules differ from the OS's own.
enum class VolumeKind {
  Other,
  Fat,    // FAT12/16/32 (memory cards, old sticks)
  ExFat,  // exFAT (cards of 64 GB and more)
};

// What the volume holding the folder accepts as a bare name.
struct NameRules {
  VolumeKind kind = VolumeKind::Other;
  int maxLength = 255;         // longest bare name
  bool lengthInUtf16 = false;  // counted in UTF-16 units (FAT, exFAT) rather than native bytes
  bool caseInsensitive = false;
  QString refusedCharacters;  // characters the volume refuses in a name, beyond "/" and NUL
};

// One entry of the folder as the file system describes it.
struct EntryFacts {
  bool isFile = false;    // a regular file
  bool isFolder = false;  // a folder
  bool isLink = false;    // a symbolic link (when links were not followed)
  qint64 size = 0;
  qint64 modifiedNs = 0;          // last change of the content, nanoseconds since 1970
  quint64 device = 0, inode = 0;  // which file it is; 0 where the layer cannot tell
};

// A name the folder holds, whatever holds it.
struct NamedEntry {
  QByteArray name;  // bare, in native bytes
  bool folder = false;
};

class FolderHandle {
 public:
  FolderHandle();
  ~FolderHandle();
  FolderHandle(FolderHandle &&other) noexcept;
  FolderHandle &operator=(FolderHandle &&other) noexcept;
  FolderHandle(const FolderHandle &) = delete;
  FolderHandle &operator=(const FolderHandle &) = delete;

  // Opens the folder at `folder` (a full path in the program's form). A path longer than
  // the OS takes fails at once with InvalidName, without asking the file system.
  FileResult open(const QString &folder);
  bool isOpen() const;
  void close();

  const QString &path() const;  // as it was opened
  FolderIdentity identity() const;

  // Looks at the path again: is the folder there still the one held?
  FolderState state() const;

  // Renames the entry `from` to `to`, both bare names in this folder, and never replaces
  // an existing entry: AlreadyExists when `to` is taken. Where the file system offers no
  // no-replace rename, a hard link takes the name, else the name is claimed first (and a
  // claim a killed run leaves is removed by removeLeftClaims). A case-only change of one
  // file on a case-insensitive volume succeeds. from == to succeeds untouched.
  FileResult renameNoReplace(const QByteArray &from, const QByteArray &to) const;

  // The facts of the entry `name`; a link itself unless followLinks. NotFound when no
  // entry has the name.
  FileResult stat(const QByteArray &name, EntryFacts &out, bool followLinks = false) const;

  // Every name in the folder: hidden entries, links that lead nowhere and entries of any
  // other kind too (not "." and "..").
  FileResult readNames(std::vector<NamedEntry> &out) const;

  // Removes `name` only if it is still an empty regular file (a placeholder the program
  // made itself); anything else is left and the call fails with AlreadyExists.
  FileResult removeIfEmpty(const QByteArray &name) const;

  // What the folder's volume accepts as a name.
  NameRules nameRules() const;

  // Whether a file's number (EntryFacts::inode) tells which file it is: kept across a
  // rename and a new mount of the volume. Not on FAT and exFAT, nor on FUSE file systems
  // that number their nodes themselves (sshfs numbers them anew on every mount and gives
  // a file renamed by link a new one), nor where the layer cannot tell numbers; and no
  // longer once a rename through this handle gave a file another number.
  bool keepsFileNumbers() const;

  // At most the first `bytes` bytes of the regular file `name` (all of a shorter one).
  FileResult readHead(const QByteArray &name, qsizetype bytes, QByteArray &out) const;

  // Writes the folder's entries through to the disk, so the renames made in it outlive a
  // power loss (a file's flush does not carry the names of its folder on every file
  // system). Succeeds where the volume keeps no separate record of a folder.
  FileResult flush() const;

  // The OS's own handle of the folder (its descriptor on Unix), for handing the folder
  // itself to a reader process; -1 where the layer holds none.
  qintptr nativeHandle() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
  QString m_path;
};

// The rules of a FAT or exFAT volume, whatever its driver reports: long names of up to
// 255 UTF-16 units, letter case not told apart, Windows' reserved characters refused.
NameRules fatFamilyRules(VolumeKind kind);

// The kind a volume's boot sector (its first 512 bytes) names: FAT and exFAT say so there.
VolumeKind volumeKindOfBootSector(const QByteArray &sector);

// The longest path the OS takes, in native bytes; a stored or typed path beyond it can
// name no folder.
int maxPathBytes();

}  // namespace rb::platform
