#pragma once

#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QtTest>

namespace rbtest {

// A large file that is mostly a hole, 64 KiB of noise at each end: quick to make, slow to
// copy onto exFAT. The same bytes each time.
inline void WriteHoleFile(const QString &path, qint64 size) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QRandomGenerator bytes(16);
  QByteArray head(64 << 10, Qt::Uninitialized);
  for (char &c : head) c = char(bytes.generate());
  f.write(head);
  QVERIFY(f.resize(size));
  QVERIFY(f.seek(size - head.size()));
  f.write(head);
}

}  // namespace rbtest
