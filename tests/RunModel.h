// What a rename of the rename probe leaves in its folder after any number of its renames,
// for the tests that kill the real program part-way (locally and on a network share) and
// check every file's content afterwards; and one start of that probe.
#pragma once

#include "FolderContents.h"
#include "TestSupport.h"

#include <QMap>
#include <QProcess>
#include <QRandomGenerator>

#include <vector>

namespace rbtest {

inline QString oldName(int i) { return QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')); }
inline QString temporaryName(int i) {
  return QStringLiteral("IMG_%1z0temp.jpg").arg(i, 4, 10, QLatin1Char('0'));
}
inline QString finalName(int number) {
  return QStringLiteral("photo%1.jpg").arg(number, 5, 10, QLatin1Char('0'));
}

// Where each file is: its name, its content's checksum (Checksum, as checksums() gives them).
using Folder = QMap<QString, QByteArray>;

// The first names that are wrong either way, for a failure message.
inline QString differences(const Folder &actual, const Folder &expected) {
  QStringList wrong;
  for (auto it = actual.cbegin(); it != actual.cend() && wrong.size() < 8; ++it)
    if (expected.value(it.key()) != it.value()) wrong << it.key() + S(" (unexpected)");
  for (auto it = expected.cbegin(); it != expected.cend() && wrong.size() < 16; ++it)
    if (actual.value(it.key()) != it.value()) wrong << it.key() + S(" (missing)");
  return S("%1 files, %2 expected: ").arg(actual.size()).arg(expected.size()) + wrong.join(S(", "));
}

// A content of at least `size` bytes that no other file of the run has.
inline QByteArray uniqueContent(int i, int size) {
  QByteArray content = "picture " + QByteArray::number(i) + ' ';
  while (content.size() < size) content += QByteArray::number(QRandomGenerator::global()->generate64(), 16);
  return content;
}

// The files IMG_0000.jpg… of a run and the order it renames them in: every file
// renumbered in place through temporary names, or (direct) every third one selected and
// renamed straight to photo00001.jpg….
struct RunModel {
  int files = 0;
  bool direct = false;
  std::vector<QByteArray> sums;  // by file

  std::vector<int> renamed() const {
    std::vector<int> order;
    for (int i = 0; i < files; i += direct ? 3 : 1) order.push_back(i);
    return order;
  }
  int steps() const { return int(renamed().size()) * (direct ? 1 : 2); }

  // The folder as a run that made `done` of its renames leaves it.
  Folder after(int done) const {
    Folder f;
    for (int i = 0; i < files; ++i) f.insert(oldName(i), sums[size_t(i)]);
    const std::vector<int> order = renamed();
    const int n = int(order.size());
    for (int j = 0; j < n; ++j) {
      const int i = order[size_t(j)];
      QString at = oldName(i);
      if (direct ? j < done : j < done - n)
        at = finalName(j + 1);
      else if (!direct && j < done)
        at = temporaryName(i);
      f.remove(oldName(i));
      f.insert(at, sums[size_t(i)]);
    }
    return f;
  }
  Folder withFinalNames() const { return after(steps()); }
  Folder withOldNames() const { return after(0); }
};

// One start of the rename probe with `args`, its journals in `state`: what it printed.
// Killed or not as `killed` says, or the test ends.
inline QString startProbe(const QStringList &args, const QString &state, bool killed) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(S("XDG_STATE_HOME"), state);
  QProcess probe;
  probe.setProcessEnvironment(env);
  probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  probe.start(QStringLiteral(RENAME_PROBE_EXE), args);
  if (!probe.waitForFinished(120000)) qFatal("the program did not end");
  const QString out = QString::fromUtf8(probe.readAllStandardOutput());
  if ((probe.exitStatus() == QProcess::CrashExit) != killed)
    qFatal("%s", qPrintable(S("killed: %1\n").arg(!killed) + out));
  return out;
}

}  // namespace rbtest
