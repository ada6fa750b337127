#pragma once

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

// A folder's files by content, to check that a command lost, doubled or overwrote none:
// each file made by Populate holds a content of its own, and VerifyFolder says under
// which name each content is afterwards.
namespace rbtest {

inline QByteArray ContentFor(const QString &name) { return "content of " + name.toUtf8(); }
inline QByteArray Checksum(const QByteArray &content) {
  return QCryptographicHash::hash(content, QCryptographicHash::Sha1);
}

// "name" a file holding ContentFor(name), "name/" a folder.
inline void Populate(const TestDir &dir, const QStringList &entries) {
  for (const QString &e : entries) {
    if (e.endsWith(QLatin1Char('/')))
      dir.mkdir(e.chopped(1));
    else
      dir.write(e, ContentFor(e));
  }
}

// Checks the folder holds exactly `after`: "now=was" a file named now with the content
// that `was` had before, "name" one that kept its own, "name/" a folder.
inline void VerifyFolder(const TestDir &dir, const QStringList &after) {
  QMap<QString, QByteArray> expected;
  for (const QString &e : after) {
    if (e.endsWith(QLatin1Char('/'))) {
      QVERIFY2(QFileInfo(dir.file(e.chopped(1))).isDir(), qPrintable(e));
      continue;
    }
    const QStringList parts = e.split(QLatin1Char('='));
    expected.insert(parts[0], Checksum(ContentFor(parts.value(1, parts[0]))));
  }
  const QMap<QString, QByteArray> actual = dir.checksums();
  if (actual == expected) return;
  // Which content each name holds, for the failure message.
  QMap<QByteArray, QString> origin;
  for (const QString &e : after) origin.insert(Checksum(ContentFor(e.split(QLatin1Char('=')).last())), e);
  QStringList shown;
  for (auto it = actual.cbegin(); it != actual.cend(); ++it)
    shown << it.key() + QStringLiteral(" holds ") + origin.value(it.value(), QStringLiteral("?"));
  QFAIL(qPrintable(QStringLiteral("folder: %1; expected: %2")
                       .arg(shown.join(QStringLiteral(", ")), after.join(QStringLiteral(", ")))));
}

// The folder's files (not its folders), sorted.
inline QStringList SortedFiles(const TestDir &dir) {
  QStringList files;
  for (const QString &n : dir.names())
    if (QFileInfo(dir.file(n)).isFile()) files << n;
  files.sort();
  return files;
}

}  // namespace rbtest
