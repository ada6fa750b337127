#pragma once

#include <QString>
#include <exception>

namespace rb::platform {
struct FileResult;
}

namespace rb {

// A failure of a program step: a number as the handlers tell failures apart by, and a
// Japanese description naming the file or value concerned.
class Failure : public std::exception {
 public:
  enum Number : int {
    InvalidArgument = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    BadFileName = 52,
    FileNotFound = 53,
    DeviceIOError = 57,
    FileAlreadyExists = 58,
    DiskFull = 61,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathFileAccess = 75,
    PathNotFound = 76,
    InvalidPropertyValue = 380,
    InvalidPicture = 481,
  };

  Failure(int number, QString description);

  int number() const noexcept { return m_number; }
  const QString &description() const noexcept { return m_description; }
  const char *what() const noexcept override;

  // A failed file call: the number follows the cause, the description is
  // `what` (which names the files) followed by the cause in words.
  static Failure fromFile(const platform::FileResult &result, const QString &what);

  // The cause of a failed file call in words, e.g. "同じ名前のファイルがすでにあります".
  static QString causeText(const platform::FileResult &result);

 private:
  int m_number;
  QString m_description;
  QByteArray m_what;
};

}  // namespace rb
