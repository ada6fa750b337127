#pragma once

#include "FileSystem.h"

// Calls of the Unix layer beyond the common interface.
namespace rb::platform {

// renameNoReplace as it runs where the file system refuses RENAME_NOREPLACE (network
// shares, FUSE, FAT without it): by hard link, else by claiming the name first. Never
// replaces an existing file either. Open to tests, which have no such file system.
FileResult renameNoReplaceWithoutFlag(const QString &from, const QString &to);

}  // namespace rb::platform
