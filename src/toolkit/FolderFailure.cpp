/*
 * Turns failed folder and drive accesses into Failure values whose messages name the folder or
 * drive. The builders only return the Failure and leave the throw to their callers;
 * ListedFileLength throws its own.
 */
#include "FolderFailure.h"

#include "MessageText.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "platform/NativePath.h"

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

Failure DriveUnavailableFailure(const QString &driveName) {
  return Failure(Failure::DeviceUnavailable, QStringLiteral("ドライブ「%1」は使用できません").arg(driveName));
}

qint64 ListedFileLength(const QString &folder, const QByteArray &name) {
  qint64 length = 0;
  // The file is reached by its native bytes; the decoded text of the path serves only the message.
  if (const platform::FileResult r = platform::fileLength(folder, name, length); !r.ok())
    throw Failure::fromFile(r, QStringLiteral("ファイル「%1」の大きさを読めません")
                                   .arg(platform::NativePath::fromText(folder).joined(name).text()));
  return length;
}

bool IsBeyondPathLimit(const QString &path) {
  const int limit = platform::maxPathBytes();
  // Characters never outnumber bytes: only a path short in characters needs encoding.
  return path.size() >= limit || platform::encodePath(path).size() >= limit;
}

Failure PathBeyondLimitFailure(const QString &path) {
  // Only a shortened form of the path is shown. The length counts characters and the limit counts
  // bytes, so the first number can be smaller than the second.
  return Failure(Failure::PathNotFound, QStringLiteral("フォルダー「%1」が見つかりません（パスが長すぎます：%"
                                                       "2 文字。この環境で使えるパスは %3 バイトまでです）")
                                            .arg(ShortenMiddle(path, MaxShownNameChars))
                                            .arg(path.size())
                                            .arg(platform::maxPathBytes()));
}

}  // namespace rb
