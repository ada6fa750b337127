#pragma once

#include <QString>

// How a file call ended, the same for every platform layer.
namespace rb::platform {

enum class FileError {
  None,
  AlreadyExists,  // the target name is taken (by a file or a folder)
  NotFound,       // the source or a folder on the way is missing
  AccessDenied,   // permissions, a read-only file system
  InvalidName,    // the file system does not accept the name
  NotAFolder,     // a path that must be a folder is something else
  NoSpace,
  Other,
  Cancelled,      // stopped at the caller's request; nothing of the step is left behind
  SameFile,       // source and target are one file (by device and inode, not by name)
  NoTrash,        // the file's volume offers no trash (a permanent delete is the only way)
  SourceChanged,  // a move to another volume: the source changed while it was copied, and stays
  NotMade,        // a folder was not made, and the layer cannot tell why
};

struct FileResult {
  FileError error = FileError::None;
  int systemCode = 0;     // errno (or the OS's code) behind the error, 0 when none
  QString systemMessage;  // the OS's own wording (never the program's), for the description of a failure

  bool ok() const { return error == FileError::None; }
  static FileResult success() { return {}; }
  // Both layers speak errno: the Unix one as the calls give it, the portable one for
  // the causes it reads from the paths.
  static FileResult fromErrno(int code);
};

}  // namespace rb::platform
