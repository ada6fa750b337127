// The Unix rename that never replaces, both ways it runs: with the file system's
// RENAME_NOREPLACE, and without it (the way taken on network shares and FUSE, which
// this disk never asks for). Real files; the folder is read back whole after each case.
#include "FolderTree.h"
#include "RenameCases.h"
#include "SshShare.h"
#include "platform/FileSystem.h"
#include "platform/FileSystem_unix.h"
#include "platform/FolderHandle.h"
#include "platform/MountTable_unix.h"

#include <QtTest>

#include <sys/stat.h>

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

  // Which volumes keep a file's number across a rename and a mount, by the mount table.
  void fileNumbersLast_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<bool>("last");
    QTest::newRow("ext4") << QByteArray("ext4") << QByteArray("rw,relatime") << true;
    QTest::newRow("btrfs") << QByteArray("btrfs") << QByteArray("rw,ssd,subvolid=5") << true;
    QTest::newRow("NFS") << QByteArray("nfs4") << QByteArray("rw,vers=4.2") << true;
    QTest::newRow("SMB, the server's numbers")
        << QByteArray("cifs") << QByteArray("rw,vers=3.1.1,serverino") << true;
    QTest::newRow("SMB, numbers of the client's own")
        << QByteArray("cifs") << QByteArray("rw,vers=3.1.1,noserverino") << false;
    QTest::newRow("sshfs") << QByteArray("fuse.sshfs") << QByteArray("rw,user_id=0,group_id=0") << false;
    QTest::newRow("another FUSE file system") << QByteArray("fuse.rclone") << QByteArray("rw") << false;
    QTest::newRow("FAT") << QByteArray("vfat") << QByteArray("rw,codepage=437") << false;
    QTest::newRow("exFAT") << QByteArray("exfat") << QByteArray("rw") << false;
    QTest::newRow("a FUSE block volume (ntfs-3g)") << QByteArray("fuseblk") << QByteArray("rw") << true;
  }

  void fileNumbersLast() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, options);
    QFETCH(bool, last);
    rb::platform::MountEntry mount;
    mount.fsType = type;
    mount.superOptions = options;
    mount.source = "/nonexistent/device";  // no boot sector to read
    QCOMPARE(rb::platform::fileNumbersLast(mount), last);
  }

  // The renames on an sshfs share, and what a local disk does beside it: a rename there
  // never replaces a name taken meanwhile, and a file renamed by link has another number
  // afterwards, which the handle notices; the folder flushes.
  void onAShare_data() {
    QTest::addColumn<bool>("share");
    QTest::newRow("a local disk") << false;
    QTest::newRow("an sshfs share") << true;
  }

  void onAShare() {
    QFETCH(bool, share);
    std::unique_ptr<rbtest::SshShare> volume;
    QTemporaryDir local;
    QString root = local.path();
    if (share) {
      volume = std::make_unique<rbtest::SshShare>();
      if (!volume->ok()) QSKIP(qPrintable(volume->reason()));
      root = volume->path();
    }
    rbtest::FileTree tree(root);
    QVERIFY(tree.make({QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B"), QStringLiteral("c.jpg=C")}));
    rb::platform::FolderHandle folder;
    QVERIFY(folder.open(root).ok());
    QCOMPARE(folder.keepsFileNumbers(), !share);

    // A taken name is refused, the file under it kept.
    FileResult r = folder.renameNoReplace("a.jpg", "b.jpg");
    QVERIFY2(r.error == FileError::AlreadyExists, qPrintable(r.systemMessage));
    QCOMPARE(tree.read(),
             QStringList({QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B"), QStringLiteral("c.jpg=C")}));

    // The share refuses the flag, and a file renamed there by link has another number after.
    rb::platform::RenameNotes notes;
    notes.renumbered = !share;
    QVERIFY(rb::platform::renameNoReplaceAt({}, tree.native(QStringLiteral("c.jpg")),
                                            tree.native(QStringLiteral("d.jpg")), true, &notes)
                .ok());
    QCOMPARE(notes.renumbered, share);
    QCOMPARE(notes.flagRefused, share);

    QVERIFY(folder.renameNoReplace("a.jpg", "e.jpg").ok());
    QCOMPARE(tree.read(),
             QStringList({QStringLiteral("b.jpg=B"), QStringLiteral("d.jpg=C"), QStringLiteral("e.jpg=A")}));
    QCOMPARE(folder.keepsFileNumbers(), !share);
    QByteArray head;
    QVERIFY(folder.readHead("e.jpg", 4096, head).ok());
    QCOMPARE(head, QByteArray("A"));
    QVERIFY(folder.flush().ok());
  }
};

QTEST_GUILESS_MAIN(TestPlatformRename)
#include "test_platform_rename.moc"
