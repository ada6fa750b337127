// The Unix rename that never replaces, both ways it runs: with the file system's
// RENAME_NOREPLACE, and without it (the way taken on network shares and FUSE, which
// this disk never asks for). Real files; the folder is read back whole after each case.
#include "FolderTree.h"
#include "RenameCases.h"
#include "platform/FileSystem.h"
#include "platform/FileSystem_unix.h"

#include <QtTest>

using rb::platform::FileError;
using rb::platform::FileResult;

class TestPlatformRename : public QObject {
  Q_OBJECT

 private slots:
  void rename_data() {
    QTest::addColumn<bool>("withFlag");
    rbtest::AddRenameColumns();

    const QString a = QStringLiteral("a.jpg"), b = QStringLiteral("b.jpg");
    // Two names of one file (hard links). IMG.JPG and img.jpg look like a case-only change
    // of one file, yet img.jpg is a name another entry holds.
    const QStringList twoLinks{QStringLiteral("IMG.JPG=P"), QStringLiteral("img.jpg=>IMG.JPG")};
    const QStringList twoLinksRead{QStringLiteral("IMG.JPG=P"), QStringLiteral("img.jpg=P")};
    const QStringList abLinks{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=>a.jpg")};
    const QStringList abLinksRead{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=A")};
    // The rest of the contract runs with the flag in the platform layer's own test; here
    // the way without it goes through all of it, the same cases.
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
    rbtest::AddRenameRows([](const char *name) -> QTestData & {
      return QTest::newRow((QByteArray("without the flag: ") + name).constData()) << false;
    });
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
