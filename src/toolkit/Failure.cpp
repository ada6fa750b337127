/*
 * Turns the result of a file call into an exception with a number for handlers and a Japanese
 * description for the user. causeOf makes the choice for both fromFile and causeText, so the
 * number and the words come from one place. It looks at the program's own error kind first and at
 * the system's errno value only when that kind settles nothing.
 */
#include "Failure.h"

#include "platform/FileResult.h"

#include <cerrno>

namespace rb {

using platform::FileError;

// m_what is built from the member, as the parameter has been moved from by then. This relies on
// m_description being declared before m_what in the class.
Failure::Failure(int number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8()) {}

// The UTF-8 bytes are made in the constructor, so nothing is converted here; the pointer is good
// only as long as this Failure lives.
const char *Failure::what() const noexcept { return m_what.constData(); }

namespace {

// What a kind of file error fails with: the number, and the cause in words.
struct Cause {
  int number;
  QString text;
};

Cause causeOf(const platform::FileResult &r) {
  switch (r.error) {
    case FileError::None:
      // No error still yields a number, with an empty text, so callers are expected to pass failed
      // results.
      return {Failure::PathFileAccess, QString()};
    case FileError::AlreadyExists:
      return {Failure::FileAlreadyExists,
              QStringLiteral("同じ名前のファイルまたはフォルダーがすでにあります")};
    case FileError::NotFound:
      return {Failure::FileNotFound, QStringLiteral("ファイルまたはフォルダーが見つかりません")};
    case FileError::AccessDenied:
      return {Failure::PermissionDenied, QStringLiteral("アクセスが拒否されました")};
    case FileError::InvalidName:
      return {Failure::BadFileName, QStringLiteral("この名前はファイルシステムで使えません")};
    case FileError::NotAFolder:
      return {Failure::PathNotFound, QStringLiteral("フォルダーではありません")};
    case FileError::NoSpace:
      return {Failure::DiskFull, QStringLiteral("ディスクの空き容量が足りません")};
    // A cancel shares PathFileAccess with several other causes, so the number alone does not tell
    // a handler that the user stopped the work.
    case FileError::Cancelled:
      return {Failure::PathFileAccess, QStringLiteral("キャンセルされました")};
    case FileError::SameFile:
      return {Failure::PathFileAccess, QStringLiteral("元のファイルと同じファイルです")};
    case FileError::NoTrash:
      return {Failure::PathFileAccess, QStringLiteral("このボリュームではごみ箱を使えません")};
    case FileError::SourceChanged:
      return {Failure::PathFileAccess,
              QStringLiteral("コピーの間に元のファイルが変わったため、元のファイルを残しました")};
    case FileError::NotMade:
      return {Failure::PathFileAccess, QStringLiteral("フォルダーを作れませんでした")};
    // Leaves the switch, so that systemCode decides below.
    case FileError::Other:
      break;
  }
  // The causes a hostile folder meets most, in the program's words rather than the OS's.
  switch (r.systemCode) {
    case ELOOP:
      return {Failure::PathFileAccess, QStringLiteral("リンクをたどれません（リンクが循環しています）")};
    case EIO:
      return {Failure::DeviceIOError,
              QStringLiteral("読み書きのエラーが起きました（ディスクまたは接続の不具合）")};
    case ENOTCONN:
    case ETIMEDOUT:
    case ESTALE:
      return {Failure::DeviceUnavailable, QStringLiteral("ボリュームが応答しません")};
    case EISDIR:
      return {Failure::PathFileAccess, QStringLiteral("ファイルではなくフォルダーです")};
    case EBUSY:
    case ETXTBSY:
      return {Failure::PathFileAccess, QStringLiteral("ほかのプログラムが使っています")};
    case EFBIG:
      return {Failure::PathFileAccess, QStringLiteral("このボリュームには大きすぎるファイルです")};
    case EDQUOT:
      return {Failure::DiskFull, QStringLiteral("ディスクの使用量の上限を超えます")};
    default:
      break;
  }
  // Any other cause: the program's words first, the OS's own (often English) after them.
  const QString words = QStringLiteral("ファイルにアクセスできません");
  // A systemMessage of "X" gives "ファイルにアクセスできません（X）"; without one the brackets are left out too.
  return {Failure::PathFileAccess,
          r.systemMessage.isEmpty() ? words
                                    : words + QStringLiteral("（") + r.systemMessage + QStringLiteral("）")};
}

}  // namespace

QString Failure::causeText(const platform::FileResult &r) { return causeOf(r).text; }

// For NoSpace and a `what` of "a.jpg" the number is DiskFull (61) and the description
// "a.jpg：ディスクの空き容量が足りません".
Failure Failure::fromFile(const platform::FileResult &r, const QString &what) {
  const Cause cause = causeOf(r);
  return Failure(cause.number, what + QStringLiteral("：") + cause.text);
}

}  // namespace rb
