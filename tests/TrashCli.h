#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The desktop's own trash tools (trash-cli), to check what the program put into the trash
// under the test's XDG_DATA_HOME.
namespace rbtest {

inline bool haveTrashCli() { return !QStandardPaths::findExecutable(QStringLiteral("trash-list")).isEmpty(); }

// The original full names of what the trash holds from the folder, sorted.
inline QStringList trashList(const QString &folder) {
  QProcess p;
  p.start(QStringLiteral("trash-list"), {});
  p.waitForFinished(60000);
  QStringList paths;
  for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.contains(QLatin1Char(' ') + folder + QLatin1Char('/')))
      paths << line.section(QLatin1Char(' '), 2);
  paths.sort();
  return paths;
}

// Restores the first item the trash holds from the folder.
inline bool trashRestore(const QString &folder) {
  QProcess p;
  p.start(QStringLiteral("trash-restore"), {folder + QLatin1Char('/')});
  p.write("0\n");
  p.closeWriteChannel();
  return p.waitForFinished(60000) && p.exitCode() == 0 && p.readAllStandardError().isEmpty();
}

}  // namespace rbtest
