#include "Failure.h"

#include "platform/FileSystem.h"

namespace rb {

using platform::FileError;

Failure::Failure(int number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8()) {}

const char *Failure::what() const noexcept { return m_what.constData(); }

QString Failure::causeText(const platform::FileResult &r) {
  switch (r.error) {
    case FileError::None:
      return QString();
    case FileError::AlreadyExists:
      return QStringLiteral("同じ名前のファイルまたはフォルダーがすでにあります");
    case FileError::NotFound:
      return QStringLiteral("ファイルまたはフォルダーが見つかりません");
    case FileError::AccessDenied:
      return QStringLiteral("アクセスが拒否されました");
    case FileError::InvalidName:
      return QStringLiteral("この名前はファイルシステムで使えません");
    case FileError::NotAFolder:
      return QStringLiteral("フォルダーではありません");
    case FileError::NoSpace:
      return QStringLiteral("ディスクの空き容量が足りません");
    case FileError::Other:
      break;
  }
  return r.systemMessage.isEmpty() ? QStringLiteral("ファイルにアクセスできません") : r.systemMessage;
}

Failure Failure::fromFile(const platform::FileResult &r, const QString &what) {
  int number = PathFileAccess;
  switch (r.error) {
    case FileError::AlreadyExists:
      number = FileAlreadyExists;
      break;
    case FileError::NotFound:
      number = FileNotFound;
      break;
    case FileError::AccessDenied:
      number = PermissionDenied;
      break;
    case FileError::InvalidName:
      number = BadFileName;
      break;
    case FileError::NotAFolder:
      number = PathNotFound;
      break;
    case FileError::NoSpace:
      number = DiskFull;
      break;
    case FileError::None:
    case FileError::Other:
      break;
  }
  return Failure(number, what + QStringLiteral("：") + causeText(r));
}

}  // namespace rb
