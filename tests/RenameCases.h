#pragma once

#include "FileErrorText.h"
#include "platform/FileResult.h"

#include <QStringList>
#include <QtTest>

#include <functional>

namespace rbtest {

// The cases of the rename that never replaces, as a table every way of renaming runs:
// the folder before (FolderTree lines), from and to (relative names), the error, and the
// folder after, which shows that nothing was replaced or left aside.
inline void AddRenameColumns() {
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<rb::platform::FileError>("error");
  QTest::addColumn<QStringList>("after");
}

// row(name) starts a row, with whatever columns a test puts before these.
inline void AddRenameRows(const std::function<QTestData &(const char *)> &row) {
  using rb::platform::FileError;
  const QStringList ab{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")};
  const QString a = QStringLiteral("a.jpg"), b = QStringLiteral("b.jpg");
  row("renames") << QStringList{QStringLiteral("a.jpg=A")} << a << b << FileError::None
                 << QStringList{QStringLiteral("b.jpg=A")};
  row("into a subfolder") << QStringList{QStringLiteral("a.jpg=A"), QStringLiteral("sub/")} << a
                          << QStringLiteral("sub/a.jpg") << FileError::None
                          << QStringList{QStringLiteral("sub/"), QStringLiteral("sub/a.jpg=A")};
  row("target is a file") << ab << a << b << FileError::AlreadyExists << ab;
  const QStringList folder{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg/")};
  row("target is a folder") << folder << a << b << FileError::AlreadyExists << folder;
  const QStringList dangling{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg->nowhere.jpg")};
  row("target is a dangling link") << dangling << a << b << FileError::AlreadyExists << dangling;
  const QStringList twoCases{QStringLiteral("A.jpg=B"), QStringLiteral("a.jpg=A")};
  row("case-only change onto another file")
      << twoCases << a << QStringLiteral("A.jpg") << FileError::AlreadyExists << twoCases;
  row("from equals to") << ab << a << a << FileError::None << ab;
  row("from equals to, missing") << ab << QStringLiteral("c.jpg") << QStringLiteral("c.jpg")
                                 << FileError::NotFound << ab;
  // The folder after shows that no name was claimed for the missing file.
  row("missing source") << QStringList{QStringLiteral("b.jpg=B")} << a << QStringLiteral("c.jpg")
                        << FileError::NotFound << QStringList{QStringLiteral("b.jpg=B")};
  row("missing source, taken target") << QStringList{QStringLiteral("b.jpg=B")} << a << b
                                      << FileError::NotFound << QStringList{QStringLiteral("b.jpg=B")};
  row("missing target folder") << QStringList{QStringLiteral("a.jpg=A")} << a << QStringLiteral("none/a.jpg")
                               << FileError::NotFound << QStringList{QStringLiteral("a.jpg=A")};
  row("target folder is a file") << ab << a << QStringLiteral("b.jpg/a.jpg") << FileError::NotAFolder << ab;
}

}  // namespace rbtest
