#pragma once

#include "FileSystem.h"

#include <QByteArray>

#include <fcntl.h>

// Calls of the Unix layer beyond the common interface.
namespace rb::platform {

// renameNoReplace as it runs where the file system refuses RENAME_NOREPLACE (network
// shares, FUSE, FAT without it): by hard link, else by claiming the name first. Never
// replaces an existing file either. Open to tests, which have no such file system.
FileResult renameNoReplaceWithoutFlag(const QString &from, const QString &to);

// Where the *at calls look names up: a folder's descriptor with its native path (kept
// for the record of claims), or AT_FDCWD with names that are full paths.
struct AtFolder {
  int fd = AT_FDCWD;
  QByteArray path;

  QByteArray fullName(const QByteArray &name) const;
};

// The rename that never replaces, in `dir`: with RENAME_NOREPLACE first when withFlag,
// then by hard link, then by claiming the name with an exclusive create. A case-only
// change that finds its new name taken goes through a free name aside, so a volume where
// case does not count renames the file, and one where it does keeps the other file.
// `notes`, when given, hears what the rename showed of the volume.
struct RenameNotes {
  bool flagRefused = false;  // RENAME_NOREPLACE refused: the volume has none
  bool renumbered = false;   // on success: the file has another number (st_ino) than before
};
FileResult renameNoReplaceAt(const AtFolder &dir, const QByteArray &from, const QByteArray &to, bool withFlag,
                             RenameNotes *notes = nullptr);

}  // namespace rb::platform
