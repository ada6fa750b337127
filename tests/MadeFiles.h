#pragma once

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QMap>
#include <QStringList>

namespace rbtest {

// The files a test made (pictures with EXIF blocks, say), each by the content it was made
// with, so that a command's result is checked by content.
struct Made {
  QMap<QString, QByteArray> contents;  // by name as made
};

// The folder holds exactly `after` ("now=was" the content `was` had, "name" its own).
inline void VerifyPictures(const TestDir &dir, const Made &made, const QStringList &after) {
  QMap<QString, QByteArray> expected;
  for (const QString &e : after) {
    const QString now = e.section(QLatin1Char('='), 0, 0),
                  was = e.contains(QLatin1Char('=')) ? e.section(QLatin1Char('='), 1) : now;
    QVERIFY2(made.contents.contains(was), qPrintable(was));
    expected.insert(now, QCryptographicHash::hash(made.contents.value(was), QCryptographicHash::Sha1));
  }
  const QMap<QString, QByteArray> actual = dir.checksums();
  if (actual == expected) return;
  QStringList shown;
  for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
    QString origin = QStringLiteral("?");
    for (auto m = made.contents.cbegin(); m != made.contents.cend(); ++m)
      if (QCryptographicHash::hash(m.value(), QCryptographicHash::Sha1) == it.value()) origin = m.key();
    shown << it.key() + QLatin1Char('=') + origin;
  }
  QFAIL(qPrintable(QStringLiteral("folder: %1; expected: %2")
                       .arg(shown.join(QStringLiteral(", ")), after.join(QStringLiteral(", ")))));
}

}  // namespace rbtest
