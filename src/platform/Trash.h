#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <memory>

// The desktop's trash, as the freedesktop.org Trash specification lays it out, so the
// desktop's own tools list and restore what the program put there: the home trash under
// $XDG_DATA_HOME/Trash for files of the home volume, and on other volumes
// $topdir/.Trash/$uid (only when .Trash is a sticky folder, not a link) or
// $topdir/.Trash-$uid. Each file gets its info file (made exclusively, before the file
// moves) with the original path and the time of deletion.
namespace rb::platform {

class Trash {
 public:
  Trash();
  ~Trash();
  Trash(const Trash &) = delete;
  Trash &operator=(const Trash &) = delete;

  // Moves the file (or link) at the native path into the trash of its volume. NoTrash
  // when that volume offers no trash the program may use; the file is untouched then.
  FileResult put(const QByteArray &path);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;  // the trash folders found so far, for the next files of a list
};

// Where the home trash is: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when that is
// unset, empty or not absolute (native bytes).
QByteArray homeTrashPath();

// The info file's Path value for a path: every byte but letters, digits, "-._~" and "/"
// as %XX, so names that are not valid text survive.
QByteArray trashPathEncoding(const QByteArray &path);

}  // namespace rb::platform
