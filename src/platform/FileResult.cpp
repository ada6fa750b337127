#include "FileResult.h"

#include <cerrno>
#include <system_error>

namespace rb::platform {

FileResult FileResult::fromErrno(int code) {
  FileResult r;
  r.systemCode = code;
  // std::generic_category, unlike strerror, is safe on any thread.
  if (code != 0) r.systemMessage = QString::fromLocal8Bit(std::generic_category().message(code));
  switch (code) {
    case 0:
      r.error = FileError::None;
      break;
    case EEXIST:
    case ENOTEMPTY:
      r.error = FileError::AlreadyExists;
      break;
    case ENOENT:
      r.error = FileError::NotFound;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      r.error = FileError::AccessDenied;
      break;
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
      r.error = FileError::InvalidName;
      break;
    case ENOTDIR:
      r.error = FileError::NotAFolder;
      break;
    case ENOSPC:
#ifdef EDQUOT  // not every C library has disk quotas
    case EDQUOT:
#endif
      r.error = FileError::NoSpace;
      break;
    case ECANCELED:
      r.error = FileError::Cancelled;
      break;
    default:
      r.error = FileError::Other;
      break;
  }
  return r;
}

}  // namespace rb::platform
