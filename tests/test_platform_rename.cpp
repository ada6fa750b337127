// The Unix rename that never replaces, both ways it runs: with the file system's
// RENAME_NOREPLACE, and without it (the way taken on network shares and FUSE, which
// this disk never asks for). Real files; the folder is read back whole after each case.
#include "FolderTree.h"
#include "platform/FileSystem.h"
#include "platform/FileSystem_unix.h"

#include <QtTest>

using rb::platform::FileError;
using rb::platform::FileResult;

Q_DECLARE_METATYPE(rb::platform::FileError)

class TestPlatformRename : public QObject {
  Q_OBJECT

 private slots:
  void rename_data() {
    QTest::addColumn<bool>("withFlag");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<FileError>("error");
    QTest::addColumn<QStringList>("after");

    const QStringList ab{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")};
    const QString a = QStringLiteral("a.jpg"), b = QStringLiteral("b.jpg");
    // Two names of one file (hard links). IMG.JPG and img.jpg look like a case-only change
    // of one file, yet img.jpg is a name another entry holds.
    const QStringList twoLinks{QStringLiteral("IMG.JPG=P"), QStringLiteral("img.jpg=>IMG.JPG")};
    const QStringList twoLinksRead{QStringLiteral("IMG.JPG=P"), QStringLiteral("img.jpg=P")};
    const QStringList abLinks{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=>a.jpg")};
    const QStringList abLinksRead{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=A")};
    // The rest of the contract runs with the flag in the platform layer's own test; here
    // the way without it goes through all of it.
    for (const bool withFlag : {true, false}) {
      const QByteArray way = withFlag ? "with the flag: " : "without the flag: ";
      auto row = [&](const char *name) -> QTestData & {
        return QTest::newRow((way + name).constData()) << withFlag;
      };
      row("case-only change onto a second link")
          << twoLinks << QStringLiteral("IMG.JPG") << QStringLiteral("img.jpg") << FileError::AlreadyExists
          << twoLinksRead;
      row("onto another name of the same file")
          << abLinks << a << b << FileError::AlreadyExists << abLinksRead;
      row("case-only change, name free")
          << QStringList{QStringLiteral("IMG.JPG=P")} << QStringLiteral("IMG.JPG")
          << QStringLiteral("img.jpg") << FileError::None << QStringList{QStringLiteral("img.jpg=P")};
    }
    auto row = [](const char *name) -> QTestData & {
      return QTest::newRow((QByteArray("without the flag: ") + name).constData()) << false;
    };
    row("renames") << QStringList{QStringLiteral("a.jpg=A")} << a << b << FileError::None
                   << QStringList{QStringLiteral("b.jpg=A")};
    row("target is a file") << ab << a << b << FileError::AlreadyExists << ab;
    const QStringList folder{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg/")};
    row("target is a folder") << folder << a << b << FileError::AlreadyExists << folder;
    const QStringList dangling{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg->nowhere.jpg")};
    row("target is a dangling link") << dangling << a << b << FileError::AlreadyExists << dangling;
    row("missing source leaves no claim")
        << QStringList{QStringLiteral("b.jpg=B")} << a << QStringLiteral("c.jpg") << FileError::NotFound
        << QStringList{QStringLiteral("b.jpg=B")};
    row("from equals to") << ab << a << a << FileError::None << ab;
    const QStringList twoCases{QStringLiteral("A.jpg=B"), QStringLiteral("a.jpg=A")};
    row("case-only change onto another file")
        << twoCases << a << QStringLiteral("A.jpg") << FileError::AlreadyExists << twoCases;
  }

  void rename() {
    QFETCH(bool, withFlag);
    QFETCH(QStringList, before);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(FileError, error);
    QFETCH(QStringList, after);
    rbtest::FolderTree tree;
    QVERIFY(tree.make(before));
    const QString f = tree.path(from), t = tree.path(to);

    const FileResult r =
        withFlag ? rb::platform::renameNoReplace(f, t) : rb::platform::renameNoReplaceWithoutFlag(f, t);

    QVERIFY2(r.error == error, qPrintable(QStringLiteral("error %1, expected %2 (%3)")
                                              .arg(int(r.error))
                                              .arg(int(error))
                                              .arg(r.systemMessage)));
    QCOMPARE(tree.read(), after);  // nothing replaced, nothing left aside
  }
};

QTEST_GUILESS_MAIN(TestPlatformRename)
#include "test_platform_rename.moc"
