// The platform layer's contract, against whichever layer the build holds: the OS file by
// default, the portable one (Qt alone) with -DRB_PORTABLE_PLATFORM=ON. Real files in a
// temporary folder; the instance lock with a real second process.
#include "FolderTree.h"
#include "PlatformLayer.h"
#include "RenameCases.h"
#include "TestVolume.h"
#include "platform/ClaimRecord.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "platform/InstanceLock.h"
#include "platform/MountInfo.h"
#include "platform/NativePath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

using rb::platform::FileError;
using rb::platform::FileResult;

Q_DECLARE_METATYPE(rb::platform::FolderState)

namespace {

const char kHoldLock[] = "--hold-instance-lock";
const char kClaimAndDie[] = "--claim-and-die";

// Run in a process of its own: claims each name given as a rename on FAT does (record
// first, then the empty file) and dies before any rename, as a kill between the two
// steps leaves things.
int claimAndDie(int argc, char **argv) {
  for (int i = 2; i < argc; ++i) {
    new rb::platform::ClaimRecord::Claim(argv[i]);  // never crossed out
    QFile(QFile::decodeName(argv[i])).open(QIODevice::NewOnly);
  }
  std::abort();
}

const char kAsideAndDie[] = "--aside-and-die";
const char kRenameCaseOnly[] = "--rename-case-only";

// Run in a process of its own: sets the file `argv[2]` aside under `argv[3]` as a
// case-only rename does (recorded first, then moved) and dies before the file takes its
// new name.
int asideAndDie(char **argv) {
  new rb::platform::ClaimRecord::Aside(argv[2], argv[3]);  // never crossed out
  if (!QFile::rename(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]))) return 1;
  std::abort();
}

// Run in a process of its own: renames the file in the folder `argv[2]` between
// "Photo.jpg" and "photo.jpg" until it is killed, saying "renamed" after each pair.
int renameCaseOnly(char **argv) {
  rb::platform::FolderHandle folder;
  if (!folder.open(QFile::decodeName(argv[2])).ok()) return 1;
  for (;;) {
    if (!folder.renameNoReplace("Photo.jpg", "photo.jpg").ok()) return 2;
    if (!folder.renameNoReplace("photo.jpg", "Photo.jpg").ok()) return 3;
    std::fputs("renamed\n", stdout);
    std::fflush(stdout);
  }
}

QStringList sortedNames(const std::vector<QByteArray> &names) {
  QStringList out;
  for (const QByteArray &n : names) out << rb::platform::decodeName(n);
  out.sort();
  return out;
}

// The first line the process prints ("locked" or "refused"), waiting as long as it runs.
QString firstLine(QProcess &process) {
  while (!process.canReadLine() && process.waitForReadyRead(30000)) {
  }
  return QString::fromUtf8(process.readLine()).trimmed();
}

// The second process of the lock test: takes the lock, says so, and holds it until killed.
int holdLock(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  rb::platform::InstanceLock lock(QString::fromLocal8Bit(argv[2]));
  const bool locked = lock.acquire();
  std::puts(locked ? "locked" : "refused");
  std::fflush(stdout);
  if (locked)
    while (std::getchar() != EOF) {
    }
  return 0;
}

}  // namespace

class TestPlatform : public QObject {
  Q_OBJECT

  QString m_lockName = QStringLiteral("test_platform-%1").arg(QCoreApplication::applicationPid());

  void startHolder(QProcess &process) {
    process.start(QCoreApplication::applicationFilePath(), {QLatin1String(kHoldLock), m_lockName});
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
  }

 private slots:
  void initTestCase() { qInfo("platform layer: %s", RB_PLATFORM_LAYER); }

  // ---- paths and the mount table ----

  // A folder and a name join with one "/" between them wherever the folder ends in one or
  // is a root, and come apart again; the joined path reaches the real file.
  void nativePaths_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("joined");
    QTest::addColumn<QByteArray>("parent");
    QTest::newRow("a folder") << QByteArray("/pictures") << QByteArray("a.jpg")
                              << QByteArray("/pictures/a.jpg") << QByteArray("/pictures");
    QTest::newRow("a folder given with its /") << QByteArray("/pictures/") << QByteArray("a.jpg")
                                               << QByteArray("/pictures/a.jpg") << QByteArray("/pictures");
    QTest::newRow("the root") << QByteArray("/") << QByteArray("a.jpg") << QByteArray("/a.jpg")
                              << QByteArray("/");
    QTest::newRow("a drive root") << QByteArray("C:/") << QByteArray("a.jpg") << QByteArray("C:/a.jpg")
                                  << QByteArray("C:");
    QTest::newRow("a drive root the Windows way")
        << QByteArray("C:\\") << QByteArray("a.jpg") << QByteArray("C:/a.jpg") << QByteArray("C:");
    // A "\" at the end belongs to the folder's own name where the system allows it there.
    QTest::newRow("a folder ending in a backslash") << QByteArray("/pics\\") << QByteArray("a.jpg")
                                                    << QByteArray("/pics\\/a.jpg") << QByteArray("/pics\\");
    QTest::newRow("a name that is not text") << QByteArray("/p") << QByteArray("\x8e\xca.JPG")
                                             << QByteArray("/p/\x8e\xca.JPG") << QByteArray("/p");
    QTest::newRow("a name of spaces")
        << QByteArray("/p") << QByteArray("  ") << QByteArray("/p/  ") << QByteArray("/p");
  }

  void nativePaths() {
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, joined);
    QFETCH(QByteArray, parent);
    const rb::platform::NativePath path = rb::platform::NativePath(folder).joined(name);
    QCOMPARE(path.bytes(), joined);
    QCOMPARE(path.parent().bytes(), parent);
    QCOMPARE(path.name(), name);
    QCOMPARE(path.text(), rb::platform::decodeName(joined));
    QCOMPARE(rb::platform::NativePath(QByteArray("a.jpg")).parent().bytes(), QByteArray("."));

    // Where the names are real: the join of a folder given with its "/" reaches the file.
    if (!rb::platform::isFaithfulName(name) && QLatin1String(RB_PLATFORM_LAYER) == QLatin1String("portable"))
      return;  // Qt's file calls take names as text
    QTemporaryDir dir;
    const rb::platform::NativePath file = rb::platform::NativePath::fromText(dir.path()).joined(name);
    const int fd = ::open(file.data(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    const auto removed = qScopeGuard([&] { ::unlink(file.data()); });
    rb::platform::FileStamp stamp;
    const rb::platform::NativePath given =
        rb::platform::NativePath::fromText(dir.path() + QStringLiteral("/"));
    QVERIFY(rb::platform::fileStamp(given.joined(name), stamp).ok());
  }

  // The mount table as the kernel writes it: mount points with spaces, tabs, line ends
  // and backslashes in them, any number of optional fields, lines that are no mount.
  void mountTable_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("mounts");  // 0: passed over
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QByteArray>("point");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("the root") << QByteArray("22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw")
                              << 1 << QByteArray("259:2") << QByteArray("/") << QByteArray("ext4")
                              << QByteArray("/dev/nvme0n1p2");
    QTest::newRow("a space in the mount point")
        << QByteArray("95 30 8:17 / /media/user/My\\040Card rw,nosuid shared:52 - vfat /dev/sdb1 rw,uid=1000")
        << 1 << QByteArray("8:17") << QByteArray("/media/user/My Card") << QByteArray("vfat")
        << QByteArray("/dev/sdb1");
    QTest::newRow("a tab, a line end and a backslash")
        << QByteArray("96 30 8:33 / /mnt/a\\011b\\012c\\134d rw - exfat /dev/sdc1 rw") << 1
        << QByteArray("8:33") << QByteArray("/mnt/a\tb\nc\\d") << QByteArray("exfat")
        << QByteArray("/dev/sdc1");
    QTest::newRow("an escape at the very end")
        << QByteArray("97 30 0:52 / /mnt/end\\040 rw - tmpfs tmpfs rw") << 1 << QByteArray("0:52")
        << QByteArray("/mnt/end ") << QByteArray("tmpfs") << QByteArray("tmpfs");
    QTest::newRow("no optional field")
        << QByteArray("98 30 0:53 / /mnt/x rw - fuse.fusefat /dev/loop3 rw") << 1 << QByteArray("0:53")
        << QByteArray("/mnt/x") << QByteArray("fuse.fusefat") << QByteArray("/dev/loop3");
    QTest::newRow("several optional fields")
        << QByteArray("99 30 0:54 /sub /mnt/y rw shared:5 master:2 propagate_from:1 - fuseblk /dev/loop4 rw")
        << 1 << QByteArray("0:54") << QByteArray("/mnt/y") << QByteArray("fuseblk")
        << QByteArray("/dev/loop4");
    QTest::newRow("a - as a mount point")
        << QByteArray("100 30 0:55 / /- rw - tmpfs a\\040source rw") << 1 << QByteArray("0:55")
        << QByteArray("/-") << QByteArray("tmpfs") << QByteArray("a source");
    // Not escapes: a backslash without three octal digits, or with digits past a byte.
    QTest::newRow("a backslash that escapes nothing")
        << QByteArray("101 30 0:56 / /mnt/p\\9q\\400\\+12\\04 rw - tmpfs tmpfs rw") << 1 << QByteArray("0:56")
        << QByteArray("/mnt/p\\9q\\400\\+12\\04") << QByteArray("tmpfs") << QByteArray("tmpfs");
    QTest::newRow("an empty line") << QByteArray() << 0 << QByteArray() << QByteArray() << QByteArray()
                                   << QByteArray();
    QTest::newRow("no separator") << QByteArray("102 30 0:57 / /mnt/z rw shared:1 ext4 /dev/sda3 rw") << 0
                                  << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("cut after the separator") << QByteArray("103 30 0:58 / /mnt/w rw - ext4") << 0
                                             << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("no device number") << QByteArray("104 30 sda / /mnt/v rw - ext4 /dev/sda4 rw") << 0
                                      << QByteArray() << QByteArray() << QByteArray() << QByteArray();
  }

  void mountTable() {
    QFETCH(QByteArray, line);
    QFETCH(int, mounts);
    QFETCH(QByteArray, device);
    QFETCH(QByteArray, point);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, source);
    // Each line between two whole ones, as in the kernel's table.
    const QByteArray before = "1 0 0:1 / /proc rw - proc proc rw\n",
                     after = "\n2 0 0:2 / /sys rw - sysfs sysfs rw\n";
    const QList<rb::platform::MountEntry> table = rb::platform::parseMountTable(before + line + after);
    QCOMPARE(table.size(), qsizetype(mounts + 2));
    QCOMPARE(table.front().mountPoint, QByteArray("/proc"));
    QCOMPARE(table.back().mountPoint, QByteArray("/sys"));
    if (mounts == 0) return;
    const rb::platform::MountEntry &m = table[1];
    QCOMPARE(QByteArray::number(m.major) + ':' + QByteArray::number(m.minor), device);
    QCOMPARE(m.mountPoint, point);
    QCOMPARE(m.fsType, type);
    QCOMPARE(m.source, source);
  }

  // By full paths, and through a folder held open with names relative to it in native bytes.
  void renameNoReplace_data() {
    QTest::addColumn<bool>("held");
    rbtest::AddRenameColumns();
    for (const bool held : {false, true}) {
      const QByteArray way = held ? "through the folder: " : "by path: ";
      rbtest::AddRenameRows(
          [&](const char *name) -> QTestData & { return QTest::newRow((way + name).constData()) << held; });
    }
  }

  void renameNoReplace() {
    QFETCH(bool, held);
    QFETCH(QStringList, before);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(FileError, error);
    QFETCH(QStringList, after);
    rbtest::FolderTree tree;
    if (!tree.make(before)) QSKIP("this file system cannot hold the starting files");
    rb::platform::FolderHandle folder;
    QVERIFY(folder.open(tree.path()).ok());

    const FileResult result =
        held ? folder.renameNoReplace(rb::platform::encodePath(from), rb::platform::encodePath(to))
             : rb::platform::renameNoReplace(tree.path(from), tree.path(to));
    QCOMPARE(result.error, error);
    QCOMPARE(result.ok(), error == FileError::None);
    QCOMPARE(tree.read(), after);
  }

  // What became of the folder at the path since it was opened.
  void folderHandleState_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<rb::platform::FolderState>("state");
    QTest::addColumn<QStringList>("after");  // the tree afterwards, once the handle renamed a.jpg to b.jpg
    using rb::platform::FolderState;
    QTest::newRow("left alone") << "" << FolderState::Same
                                << QStringList{QStringLiteral("pics/"), QStringLiteral("pics/b.jpg=A")};
    QTest::newRow("removed") << "remove" << FolderState::Gone << QStringList();
    QTest::newRow("moved away") << "move" << FolderState::Gone
                                << QStringList{QStringLiteral("moved/"), QStringLiteral("moved/b.jpg=A")};
    QTest::newRow("replaced by another folder")
        << "replace" << FolderState::Replaced
        << QStringList{QStringLiteral("moved/"), QStringLiteral("moved/b.jpg=A"), QStringLiteral("pics/"),
                       QStringLiteral("pics/a.jpg=other")};
    QTest::newRow("replaced by a file")
        << "file" << FolderState::Gone
        << QStringList{QStringLiteral("moved/"), QStringLiteral("moved/b.jpg=A"),
                       QStringLiteral("pics=file")};
  }
  void folderHandleState() {
    QFETCH(QString, change);
    QFETCH(rb::platform::FolderState, state);
    QFETCH(QStringList, after);
    rbtest::FolderTree tree;
    QVERIFY(tree.make({QStringLiteral("pics/"), QStringLiteral("pics/a.jpg=A")}));
    rb::platform::FolderHandle folder;
    QVERIFY(folder.open(tree.path(QStringLiteral("pics"))).ok());
    QCOMPARE(folder.state(), rb::platform::FolderState::Same);
    const QString pics = tree.path(QStringLiteral("pics")), moved = tree.path(QStringLiteral("moved"));
    if (change == QLatin1String("remove")) QVERIFY(QDir(pics).removeRecursively());
    if (change != QLatin1String("remove") && !change.isEmpty()) QVERIFY(QDir().rename(pics, moved));
    if (change == QLatin1String("replace")) {
      // The portable layer tells folders apart by their time of birth, kept to the
      // millisecond: the new one is made once the file system's clock has moved on.
      const QDateTime born = QFileInfo(moved).birthTime();
      const QString probe = tree.path(QStringLiteral("probe/"));
      auto clockMoved = [&] {
        QDir().mkdir(probe);
        const bool later = QFileInfo(probe).birthTime() > born;
        QDir().rmdir(probe);
        return later;
      };
      QTRY_VERIFY(!born.isValid() || clockMoved());
      QVERIFY(tree.make({QStringLiteral("pics/"), QStringLiteral("pics/a.jpg=other")}));
    }
    if (change == QLatin1String("file")) QVERIFY(tree.make({QStringLiteral("pics=file")}));
    if (rbtest::PortableLayer() && state == rb::platform::FolderState::Replaced &&
        !QFileInfo(pics).birthTime().isValid())
      QSKIP("this system keeps no time of birth, so a replaced folder reads as the same one");

    QCOMPARE(folder.state(), state);
    // Where the OS holds the folder itself, a rename reaches it wherever it went; the
    // portable stand-in refuses once the path leads elsewhere.
    folder.renameNoReplace("a.jpg", "b.jpg");
    if (rbtest::PortableLayer() && state != rb::platform::FolderState::Same)
      after.replaceInStrings(QStringLiteral("moved/b.jpg"), QStringLiteral("moved/a.jpg"));
    QCOMPARE(tree.read(), after);
  }

  void folderHandleLooksAtEntries() {
    rbtest::FolderTree tree;
    QVERIFY(tree.make({QStringLiteral("a.jpg=12345"), QStringLiteral("empty.jpg="), QStringLiteral("sub/")}));
    const bool links = tree.make({QStringLiteral("link.jpg->a.jpg")});
    rb::platform::FolderHandle folder;
    QVERIFY(folder.open(tree.path()).ok());
    rb::platform::EntryFacts facts;
    QVERIFY(folder.stat("a.jpg", facts).ok());
    QVERIFY(facts.isFile && !facts.isFolder && !facts.isLink);
    QCOMPARE(facts.size, 5);
    QVERIFY(folder.stat("sub", facts).ok());
    QVERIFY(facts.isFolder);
    QCOMPARE(folder.stat("none.jpg", facts).error, FileError::NotFound);
    if (links) {
      QVERIFY(folder.stat("link.jpg", facts).ok());
      QVERIFY(facts.isLink && !facts.isFile);
      QVERIFY(folder.stat("link.jpg", facts, true).ok());
      QVERIFY(facts.isFile && facts.size == 5);
    }

    // Only an empty file goes.
    QCOMPARE(folder.removeIfEmpty("a.jpg").error, FileError::AlreadyExists);
    QCOMPARE(folder.removeIfEmpty("sub").error, FileError::AlreadyExists);
    QVERIFY(folder.removeIfEmpty("empty.jpg").ok());
    QVERIFY(!QFile::exists(tree.path(QStringLiteral("empty.jpg"))));
    QVERIFY(QFile::exists(tree.path(QStringLiteral("a.jpg"))));

    const rb::platform::NameRules rules = folder.nameRules();
    QCOMPARE(rules.kind, rb::platform::VolumeKind::Other);
    QVERIFY(rules.maxLength >= 255);
  }

  void folderHandleRefusesWhatCannotBeAFolder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<FileError>("error");
    QTest::newRow("empty") << QString() << FileError::NotFound;
    QTest::newRow("missing") << QStringLiteral("/none-such-folder/x") << FileError::NotFound;
    QTest::newRow("longer than any path")
        << QStringLiteral("/") + QString(rb::platform::maxPathBytes(), QLatin1Char('x'))
        << FileError::InvalidName;
  }
  void folderHandleRefusesWhatCannotBeAFolder() {
    QFETCH(QString, path);
    QFETCH(FileError, error);
    rb::platform::FolderHandle folder;
    QCOMPARE(folder.open(path).error, error);
    QVERIFY(!folder.isOpen());
    QCOMPARE(folder.state(), rb::platform::FolderState::Gone);
  }

  void readFolderListsFilesAndFoldersWithoutHiddenOnes() {
    rbtest::FolderTree tree;
    QVERIFY(tree.make({QStringLiteral("b.jpg=B"), QStringLiteral("写真.jpg=P"),
                       QStringLiteral(".hidden.jpg=H"), QStringLiteral("sub/"), QStringLiteral(".hiddendir/"),
                       QStringLiteral("sub/inner.jpg=I")}));
    QStringList files{QStringLiteral("b.jpg"), QStringLiteral("写真.jpg")};
    QStringList folders{QStringLiteral("sub")};
    // Links count as what they point to; a dangling one is no entry at all.
    if (tree.make({QStringLiteral("tofile.jpg->b.jpg"), QStringLiteral("todir->sub"),
                   QStringLiteral("dead.jpg->nowhere.jpg")})) {
      files << QStringLiteral("tofile.jpg");
      folders << QStringLiteral("todir");
    }
    files.sort();

    rb::platform::FolderEntries entries;
    const FileResult result = rb::platform::readFolder(tree.path(), entries);
    QVERIFY2(result.ok(), qPrintable(result.systemMessage));
    QCOMPARE(sortedNames(entries.files), files);
    QCOMPARE(sortedNames(entries.folders), folders);
    for (const auto *list : {&entries.files, &entries.folders})
      for (const QByteArray &name : *list) {
        QVERIFY(rb::platform::isFaithfulName(name));
        QCOMPARE(rb::platform::encodePath(rb::platform::decodeName(name)), name);
      }

    // The names lead back to the files.
    for (const QString &name : files) {
      qint64 length = -1;
      QVERIFY2(rb::platform::fileLength(tree.path(name), length).ok(), qPrintable(name));
      QCOMPARE(length, 1);
    }
  }

  void readFolderKeepsANameThatIsNotUtf8() {
    if (QSysInfo::kernelType() == QLatin1String("winnt")) QSKIP("file names are always Unicode on Windows");
    QTemporaryDir dir;
    const QByteArray name("\xe9t\xe9.jpg");  // Latin-1 bytes, not UTF-8
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    std::FILE *f = std::fopen(path.constData(), "wb");
    if (!f) QSKIP("this file system refuses names that are not UTF-8");
    std::fclose(f);
    const auto removeIt = qScopeGuard([&] { std::remove(path.constData()); });  // Qt cannot name it

    rb::platform::FolderEntries entries;
    QVERIFY(rb::platform::readFolder(dir.path(), entries).ok());
    QVERIFY(entries.folders.empty());
    if (rbtest::PortableLayer()) {
      // Qt skips a name it cannot decode: such a file is missing from the list, never
      // offered under a name that leads nowhere.
      QVERIFY(entries.files.empty());
      return;
    }
    // The bytes themselves, shown with replacement characters and marked, so no command
    // acts on the file by that text.
    QCOMPARE(entries.files.size(), size_t(1));
    const QByteArray listed = entries.files.front();
    QCOMPARE(listed, name);
    QCOMPARE(rb::platform::decodeName(listed), QString::fromUtf8(name));
    QVERIFY(!rb::platform::isFaithfulName(listed));
  }

  void folderFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileError>("error");
    QTest::newRow("a folder") << QStringLiteral("sub") << FileError::None;
    QTest::newRow("a file") << QStringLiteral("a.jpg") << FileError::NotAFolder;
    QTest::newRow("missing") << QStringLiteral("none") << FileError::NotFound;
    QTest::newRow("missing on the way") << QStringLiteral("none/sub") << FileError::NotFound;
  }

  void folderFailures() {
    QFETCH(QString, name);
    QFETCH(FileError, error);
    rbtest::FolderTree tree;
    QVERIFY(tree.make({QStringLiteral("a.jpg=A"), QStringLiteral("sub/")}));
    QCOMPARE(rb::platform::checkFolder(tree.path(name)).error, error);
    rb::platform::FolderEntries entries;
    entries.files.push_back("stale");
    QCOMPARE(rb::platform::readFolder(tree.path(name), entries).error, error);
    QVERIFY(entries.files.empty());
  }

  void fileLength_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileError>("error");
    QTest::addColumn<qint64>("length");
    QTest::newRow("3 GB, sparse") << QStringLiteral("big.jpg") << FileError::None << 3LL * 1024 * 1024 * 1024;
    QTest::newRow("empty") << QStringLiteral("empty.jpg") << FileError::None << 0LL;
    QTest::newRow("a folder") << QStringLiteral("sub") << FileError::Other << -1LL;
    QTest::newRow("missing") << QStringLiteral("none.jpg") << FileError::NotFound << -1LL;
  }

  void fileLength() {
    QFETCH(QString, name);
    QFETCH(FileError, error);
    QFETCH(qint64, length);
    rbtest::FolderTree tree;
    QVERIFY(tree.make({QStringLiteral("empty.jpg="), QStringLiteral("sub/")}));
    QFile big(tree.path(QStringLiteral("big.jpg")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(3LL * 1024 * 1024 * 1024));
    big.close();

    qint64 measured = -1;
    QCOMPARE(rb::platform::fileLength(tree.path(name), measured).error, error);
    QCOMPARE(measured, length);
  }

  // What a run killed between claiming a name and moving its file there leaves, and what
  // the next start removes of it: only empty files made when their claim was recorded.
  void nextStartRemovesOnlyTheEmptyClaims() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString claimed = dir.filePath(QStringLiteral("left.jpg"));
    const QString filled = dir.filePath(QStringLiteral("filled.jpg"));    // a file took the name since
    const QString aged = dir.filePath(QStringLiteral("aged.jpg"));        // empty, but not from then
    const QString unclaimed = dir.filePath(QStringLiteral("empty.jpg"));  // empty, never claimed

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kClaimAndDie), claimed, filled, aged});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    for (const QString &f : {claimed, filled, aged}) QVERIFY2(QFileInfo(f).size() == 0, qPrintable(f));
    QFile fill(filled);
    QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fill.write("picture");
    fill.close();
    QFile old(aged);
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    old.close();
    QFile(unclaimed).open(QIODevice::WriteOnly);

    QCOMPARE(rb::platform::removeLeftClaims(), QStringList{claimed});
    QVERIFY(!QFile::exists(claimed));
    for (const QString &f : {filled, aged, unclaimed}) QVERIFY2(QFile::exists(f), qPrintable(f));
    QCOMPARE(rb::platform::removeLeftClaims(), QStringList());  // the record is spent
  }

  // A run killed while a case-only rename had set its file aside: the next start puts the
  // file back under its own name, whole; where that name was taken meanwhile, the file
  // stays aside rather than replace anything.
  void nextStartPutsBackAFileLeftAside_data() {
    QTest::addColumn<bool>("nameTakenSince");
    QTest::newRow("its name free") << false;
    QTest::newRow("its name taken since") << true;
  }
  void nextStartPutsBackAFileLeftAside() {
    QFETCH(bool, nameTakenSince);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString own = dir.filePath(QStringLiteral("IMG_0001.JPG"));
    const QString aside = dir.filePath(QStringLiteral("renbanker-1-0.tmp"));
    QFile f(own);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("picture");
    f.close();

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kAsideAndDie), own, aside});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(!QFile::exists(own));
    if (nameTakenSince) {
      QFile other(own);
      QVERIFY(other.open(QIODevice::WriteOnly));
      other.write("another");
    }

    QCOMPARE(rb::platform::removeLeftClaims(), nameTakenSince ? QStringList() : QStringList{own});
    QFile back(own);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), nameTakenSince ? QByteArray("another") : QByteArray("picture"));
    QCOMPARE(QFile::exists(aside), nameTakenSince);
    QCOMPARE(rb::platform::removeLeftClaims(), QStringList());  // the record is spent
  }

  // Case-only renames on exFAT (each through a free name aside), killed again and again
  // wherever they are: after each next start the file is under one of its two names,
  // whole, and nothing else is in the folder.
  void aKilledCaseOnlyRenameLeavesOneFile() {
    rbtest::TestVolume exfat(rbtest::TestVolume::ExFat, 4096);
    if (!exfat.ok()) QSKIP(qPrintable(exfat.reason()));
    const QByteArray content(100000, 'p');
    {
      QFile f(exfat.file(QStringLiteral("Photo.jpg")));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    for (int round = 0; round < 6; ++round) {
      QProcess child;
      child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kRenameCaseOnly), exfat.path()});
      // A few pairs in, then killed wherever the renames are.
      for (int pairs = 0; pairs < 2 + round; ++pairs) {
        while (!child.canReadLine())
          QVERIFY2(child.waitForReadyRead(30000), child.readAllStandardError().constData());
        child.readLine();
      }
      child.kill();
      QVERIFY(child.waitForFinished(30000));
      rb::platform::removeLeftClaims();
      const QStringList left =
          QDir(exfat.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      QCOMPARE(left.size(), 1);
      QVERIFY2(left[0].compare(QStringLiteral("photo.jpg"), Qt::CaseInsensitive) == 0, qPrintable(left[0]));
      QFile f(exfat.file(left[0]));
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), content);
    }
  }

  // A claim that its rename filled, or that a failed rename took back, is crossed out.
  void aFinishedClaimIsNotRemoved() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
      const rb::platform::ClaimRecord::Claim outer(QFile::encodeName(dir.filePath(QStringLiteral("a.jpg"))));
      {
        const rb::platform::ClaimRecord::Claim inner(
            QFile::encodeName(dir.filePath(QStringLiteral("b.jpg"))));
        QFile(dir.filePath(QStringLiteral("b.jpg"))).open(QIODevice::WriteOnly);
      }
      QFile(dir.filePath(QStringLiteral("a.jpg"))).open(QIODevice::WriteOnly);
      QCOMPARE(rb::platform::removeLeftClaims(), QStringList());  // claims under way here
    }
    QCOMPARE(rb::platform::removeLeftClaims(), QStringList());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a.jpg"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("b.jpg"))));
  }

  void instanceLockIsRefusedElsewhereAndFreedByACrash() {
    QProcess holder;
    startHolder(holder);
    QCOMPARE(firstLine(holder), QStringLiteral("locked"));
    {
      rb::platform::InstanceLock second(m_lockName);
      QVERIFY(!second.acquire());
    }
    rb::platform::InstanceLock third(m_lockName);  // the refused one let go of nothing
    QVERIFY(!third.acquire());

    holder.kill();  // a crash: no chance to clean up
    QVERIFY(holder.waitForFinished());
    rb::platform::InstanceLock mine(m_lockName);
    QVERIFY(mine.acquire());
    QVERIFY(mine.acquire());  // asking again while holding it

    QProcess other;
    startHolder(other);
    QCOMPARE(firstLine(other), QStringLiteral("refused"));
    QVERIFY(other.waitForFinished());
  }
};

int main(int argc, char **argv) {
  if (argc == 3 && qstrcmp(argv[1], kHoldLock) == 0) return holdLock(argc, argv);
  if (argc >= 2 && qstrcmp(argv[1], kClaimAndDie) == 0) return claimAndDie(argc, argv);
  if (argc == 4 && qstrcmp(argv[1], kAsideAndDie) == 0) return asideAndDie(argv);
  if (argc == 3 && qstrcmp(argv[1], kRenameCaseOnly) == 0) return renameCaseOnly(argv);
  // A data folder of this run's own for the record of claims, inherited by the child.
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
  // A runtime folder of this run's own, inherited by the lock holder it starts.
  QTemporaryDir runtime;
  QFile::setPermissions(runtime.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QCoreApplication app(argc, argv);
  TestPlatform test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_platform.moc"
