#pragma once

#include "platform/FileResult.h"

#include <QMetaType>
#include <QtGlobal>

Q_DECLARE_METATYPE(rb::platform::FileError)

// FileError by name in a failed comparison.
namespace rb::platform {
inline char *toString(FileError e) {
  static const char *const names[] = {"None",        "AlreadyExists", "NotFound", "AccessDenied",
                                      "InvalidName", "NotAFolder",    "NoSpace",  "Other",
                                      "Cancelled",   "SameFile",      "NoTrash"};
  return qstrdup(names[static_cast<int>(e)]);
}
}  // namespace rb::platform
