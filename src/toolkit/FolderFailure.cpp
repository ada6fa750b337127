#include "FolderFailure.h"

#include "platform/FileSystem.h"

namespace rb {

Failure FolderFailure(const platform::FileResult &result, const QString &folder) {
  switch (result.error) {
    case platform::FileError::NotFound:
    case platform::FileError::NotAFolder:
      return Failure(Failure::PathNotFound, QStringLiteral("フォルダー「%1」が見つかりません").arg(folder));
    case platform::FileError::AccessDenied:
      return Failure(Failure::PermissionDenied,
                     QStringLiteral("フォルダー「%1」を開けません：アクセスが拒否されました").arg(folder));
    default:
      return Failure(Failure::PathFileAccess, QStringLiteral("フォルダー「%1」を開けません：").arg(folder) +
                                                  Failure::causeText(result));
  }
}

}  // namespace rb
