#pragma once

#include "FileResult.h"
#include "NativePath.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class QFile;

// The file calls of the program, each one platform call with its own failure rule.
// Paths are full paths in the program's form ("/" separated).
namespace rb::platform {

// Renames a file and never replaces an existing one. A case-only change of the same
// file on a case-insensitive file system succeeds; from == to succeeds untouched.
FileResult renameNoReplace(const QString &from, const QString &to);

// Whether two different paths name the same entry but for letter case (IMG.JPG and
// img.jpg), the rename a case-insensitive file system must let through.
bool isCaseOnlyChange(const QString &from, const QString &to);

// Length of a file in bytes (64-bit).
FileResult fileLength(const QString &path, qint64 &length);
// The same for the entry `name` (native bytes, as the lists give it) of `folder`, so a
// name that is not valid text is still reached.
FileResult fileLength(const QString &folder, const QByteArray &name, qint64 &length);

// Removes the empty placeholders that renames of a run killed part-way left behind on
// volumes where a name must be claimed before a file takes it (see FolderHandle); only
// files that are still empty and were made at the time the run wrote down. Call while
// no other instance of the program runs. Returns the full names removed.
QStringList removeLeftClaims();

// One folder's entries as raw native names, for the list controls.
struct FolderEntries {
  std::vector<QByteArray> files;    // regular files (and links to them)
  std::vector<QByteArray> folders;  // subfolders (and links to them), without "." and ".."
  struct Unexamined {
    QByteArray name;
    FileResult cause;
  };
  std::vector<Unexamined> unexamined;
};

// Reads a folder. Hidden entries (a leading ".") are left out. An entry the file system
// cannot describe (its type unknown and a look at it failing) is listed in `unexamined`
// and nowhere else; the folder itself still reads.
FileResult readFolder(const QString &folder, FolderEntries &out);

// What changes whenever an entry of the folder is added, removed or renamed.
struct FolderStamp {
  qint64 device = 0, inode = 0, modifiedNs = 0, changedNs = 0, size = 0;
  bool operator==(const FolderStamp &) const = default;
};
FileResult folderStamp(const QString &folder, FolderStamp &out);

// The same for a file: whether it is still the version that was read before.
using FileStamp = FolderStamp;
FileResult fileStamp(const NativePath &file, FileStamp &out);

// Opens a file for reading by its native bytes (a name that is not valid text opens
// too); the stamp is the opened file's own.
FileResult openForReading(const NativePath &path, QFile &file, FileStamp &stamp);

// Makes one folder (not the folders on the way). AlreadyExists when the name is taken,
// by a folder or a file.
FileResult makeFolder(const QString &path);

// Whether the path names an existing, readable folder.
FileResult checkFolder(const QString &folder);

// Native bytes of a path and back; a name that is not valid in the program's text
// encoding does not survive the round trip (see isFaithfulName).
QByteArray encodePath(const QString &path);
QString decodeName(const QByteArray &name);
bool isFaithfulName(const QByteArray &name);

}  // namespace rb::platform
