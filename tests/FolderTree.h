#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>
#include <algorithm>

namespace rbtest {

// A folder tree in a temporary folder, written and read back as lines: "name=content" a
// file, "name/" a folder, "name->target" a symbolic link, "name=>other" a second hard
// link of the file other (read back as a file). Names are relative, "/"-separated.
class FolderTree {
 public:
  FolderTree() { QVERIFY(m_dir.isValid()); }
  QString path(const QString &name = QString()) const {
    return name.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + name;
  }

  // Adds to the tree; false when the file system cannot hold the lines as given (no
  // links, or names that differ only in case are one name there).
  bool make(const QStringList &lines) const {
    for (const QString &line : lines) {
      if (line.endsWith(QLatin1Char('/'))) {
        QDir().mkpath(path(line));
      } else if (const qsizetype hard = line.indexOf(QLatin1String("=>")); hard > 0) {
        if (::link(QFile::encodeName(path(line.mid(hard + 2))).constData(),
                   QFile::encodeName(path(line.left(hard))).constData()) != 0)
          return false;
      } else if (const qsizetype arrow = line.indexOf(QLatin1String("->")); arrow > 0) {
        QFile::link(line.mid(arrow + 2), path(line.left(arrow)));
      } else {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        QFile f(path(line.left(eq)));
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(line.mid(eq + 1).toUtf8());
      }
    }
    const QStringList found = read();
    return std::all_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
      return line.contains(QLatin1String("=>")) || found.contains(line);
    });
  }

  QStringList read() const {
    QStringList lines;
    QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      const QFileInfo info = it.fileInfo();
      const QString name = QDir(m_dir.path()).relativeFilePath(info.filePath());
      if (info.isSymbolicLink()) {
        lines << name + QStringLiteral("->") + info.symLinkTarget().section(QLatin1Char('/'), -1);
      } else if (info.isDir()) {
        lines << name + QLatin1Char('/');
      } else {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read back a test file");
        lines << name + QLatin1Char('=') + QString::fromUtf8(f.readAll());
      }
    }
    lines.sort();
    return lines;
  }

 private:
  QTemporaryDir m_dir;
};

}  // namespace rbtest
