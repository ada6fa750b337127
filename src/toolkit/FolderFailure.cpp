#include "FolderFailure.h"

#include "MessageText.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"

namespace rb {

Failure FolderFailure(const platform::FileResult &result, const QString &folder) {
  switch (result.error) {
    case platform::FileError::NotFound:
    case platform::FileError::NotAFolder:
      return FolderNotFoundFailure(folder);
    case platform::FileError::AccessDenied:
      return Failure(Failure::PermissionDenied,
                     QStringLiteral("フォルダー「%1」を開けません：アクセスが拒否されました").arg(folder));
    default:
      return Failure(Failure::PathFileAccess, QStringLiteral("フォルダー「%1」を開けません：").arg(folder) +
                                                  Failure::causeText(result));
  }
}

Failure FolderNotFoundFailure(const QString &folder) {
  return Failure(Failure::PathNotFound, QStringLiteral("フォルダー「%1」が見つかりません").arg(folder));
}

bool IsBeyondPathLimit(const QString &path) {
  const int limit = platform::maxPathBytes();
  // Characters never outnumber bytes: only a path short in characters needs encoding.
  return path.size() >= limit || platform::encodePath(path).size() >= limit;
}

Failure PathBeyondLimitFailure(const QString &path) {
  return Failure(Failure::PathNotFound, QStringLiteral("フォルダー「%1」が見つかりません（パスが長すぎます：%"
                                                       "2 文字。この環境で使えるパスは %3 バイトまでです）")
                                            .arg(ShortenMiddle(path, MaxShownNameChars))
                                            .arg(path.size())
                                            .arg(platform::maxPathBytes()));
}

}  // namespace rb
