#pragma once

#include "Failure.h"

#include <QString>

namespace rb::platform {
struct FileResult;
}

namespace rb {

// The failure of a folder that cannot be listed, naming the folder: 76 when it is not
// there (or no folder), 70 when it may not be read, else 75 with the cause.
Failure FolderFailure(const platform::FileResult &result, const QString &folder);
// A folder that is not there (76).
Failure FolderNotFoundFailure(const QString &folder);
// A drive whose volume is not mounted (68).
Failure DriveUnavailableFailure(const QString &driveName);

// The length in bytes of the file `name` (bare, native) of `folder`, reached by its native
// name; one that has gone or cannot be read fails, naming it and the cause.
qint64 ListedFileLength(const QString &folder, const QByteArray &name);

// A path longer than the system takes names no folder: refused as not found (76) at
// once, before any look at the disk and before the whole of it is copied into a message.
bool IsBeyondPathLimit(const QString &path);
Failure PathBeyondLimitFailure(const QString &path);

}  // namespace rb
