#pragma once

#include "platform/FolderHandle.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTest>

// The times of the tests' tables ("2024-05-01 13:45:07"), in the machine's local time as
// the program reads dates taken, and the files and folders they are set on.
namespace rbtest {

inline QDateTime LocalTime(const QString &text) {
  const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!at.isValid()) qFatal("bad date in a test table: %s", qPrintable(text));
  return at;
}

// The same in nanoseconds since 1970, with a part of a second.
inline qint64 LocalNs(const QString &text, qint64 fractionNs = 0) {
  return LocalTime(text).toMSecsSinceEpoch() * 1'000'000 + fractionNs;
}
inline qint64 LocalNs(const char *text, qint64 fractionNs = 0) {
  return LocalNs(QString::fromLatin1(text), fractionNs);
}

inline void SetModified(const QString &path, const QDateTime &when) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// A test's folder held open, as the program holds the folder it works in.
inline rb::platform::FolderHandle OpenedFolder(const QString &path) {
  rb::platform::FolderHandle folder;
  if (!folder.open(path).ok()) qFatal("cannot open the test folder");
  return folder;
}

}  // namespace rbtest
