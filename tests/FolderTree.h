#pragma once

#include "FileTree.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace rbtest {

class FolderTreeRoot {
 protected:
  QTemporaryDir m_dir;
};

// A FileTree in a temporary folder of its own. make() also reads the lines back: false
// when the file system does not hold them as given (no links, or names that differ only
// in case are one name there).
class FolderTree : private FolderTreeRoot, public FileTree {
 public:
  FolderTree() : FileTree(m_dir.path()) { QVERIFY(m_dir.isValid()); }

  bool make(const QStringList &lines) const {
    FileTree::make(lines);
    const QStringList found = read();
    return std::all_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
      return line.contains(QLatin1String("=>")) || found.contains(line);
    });
  }
};

}  // namespace rbtest
