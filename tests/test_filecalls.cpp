// The file calls of the transfers (copy, move, delete, the same-file test) on real
// folders: a temporary folder on the disk and test volumes mounted for one case (a small
// tmpfs as a second and a full file system, a read-only bind mount, FAT and exFAT images).
// Every case reads the whole tree back afterwards, hidden files included, so a torn or
// left-over temporary file shows. Runs against whichever platform layer the build holds.
#include "FileErrorText.h"
#include "FileTree.h"
#include "PlatformLayer.h"
#include "TestVolume.h"
#include "platform/CopyBatch.h"
#include "platform/FileTransfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <memory>

using rb::platform::FileError;
using rb::platform::TransferProgress;
using rb::platform::WhenTaken;
using rbtest::FileTree;
using rbtest::TestVolume;

namespace {

// Several cases leave out rows or loosen checks when this is true: the second hard link, the bind
// mount, the link moved to another volume, and the order in which a batch gives its names.
const bool kPortable = rbtest::PortableLayer();
// killed() starts this same program with this word as its first argument, and main() then runs the
// copy in place of the tests.
const char kCopyChild[] = "--copy-until-killed";
// The milliseconds are not zero on purpose: where verifyKept allows no slack, a copy that kept
// only whole seconds would be 789 ms off and fail.
const QDateTime kStamp = QDateTime::fromString(QStringLiteral("2001-02-03T04:05:06.789"), Qt::ISODateWithMs);
constexpr qint64 GiB = qint64(1) << 30;

// Every file of `lines` under the given folder gets the same known time and mode, so a
// copy can be checked for keeping them.
void stampFiles(const FileTree &tree, const QStringList &lines, const QString &under) {
  // Only plain files are stamped. "src/a.jpg=A" gives the name "src/a.jpg"; "src/" and
  // "src/l.jpg->a.jpg" hold no equals sign, and "=>" marks a second hard link. A QVERIFY that
  // fails in here marks the test as failed but returns from this helper alone.
  for (const QString &line : lines)
    if (line.startsWith(under) && line.contains(QLatin1Char('=')) && !line.contains(QLatin1String("=>")))
      QVERIFY(tree.stamp(line.left(line.indexOf(QLatin1Char('='))), kStamp, 0640));
}

// A file of `size` bytes with nothing written (a hole): made at once, read as zeros.
QString makeSparse(const QString &path, qint64 size) {
  // Opening for writing alone empties an existing file, so the resize then yields nothing but the
  // hole.
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || !f.resize(size)) qFatal("cannot make a sparse file");
  return path;
}

QString makeFile(const QString &path, qint64 size) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot make a test file");
  // The last write is cut to what is left: 100000 bytes go out as 65536 and then 34464, and 1000
  // bytes as a single short block. A size of 0 makes an empty file.
  QByteArray block(64 * 1024, 'x');
  for (qint64 done = 0; done < size; done += block.size())
    f.write(block.left(int(qMin<qint64>(block.size(), size - done))));
  // The file is closed and its buffer written out when `f` goes out of scope, so a caller can
  // stamp it or take its checksum at once.
  return path;
}

// The time and mode a copy must keep (FAT keeps times to two seconds, and no modes).
void verifyKept(const FileTree &tree, const QString &name, bool modes = true, qint64 slackMs = 0) {
  // The difference counts in both directions. With a slack of 0 the time must match to the
  // millisecond; the FAT volumes are given 2000.
  QVERIFY2(qAbs(tree.modified(name).msecsTo(kStamp)) <= slackMs,
           qPrintable(tree.modified(name).toString(Qt::ISODateWithMs)));
  if (modes) QCOMPARE(tree.mode(name), mode_t(0640));
}

// The child of the kill test: copies until it is killed, saying when it is well under way.
int copyUntilKilled(char **argv) {
  // Shared by the copy on this thread, which counts its bytes here, and the watcher thread, which
  // reads them. The source must be larger than 64 MiB, as the watcher ends only once that much is
  // copied; killed() hands over 4 GiB.
  TransferProgress progress;
  std::unique_ptr<QThread> watch(QThread::create([&] {
    while (progress.bytes.load() < 64 * 1024 * 1024) QThread::msleep(1);
    // The parent waits for exactly this line before it kills the child, so the kill falls into the
    // middle of the copy.
    std::puts("copying");
    // Standard output is a pipe here and therefore buffered in blocks; without the flush the line
    // would stay in the child and the parent would wait in vain.
    std::fflush(stdout);
  }));
  watch->start();
  // The arguments are the source, the target and the word "replace" or "refuse", in the order in
  // which killed() passes them.
  const WhenTaken whenTaken = qstrcmp(argv[4], "replace") == 0 ? WhenTaken::Replace : WhenTaken::Refuse;
  rb::platform::copyFile(argv[2], argv[3], whenTaken, &progress);
  std::puts("finished");  // the kill came too late: the test says so
  std::fflush(stdout);
  watch->wait();
  return 0;
}

}  // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, once per row. The helpers under plain `private:` are not slots, so they are not taken
// for tests.
class TestFileCalls : public QObject {
  Q_OBJECT

 private:
  // The order and types here must match the << chains in commonRows, copy_data and move_data, as a
  // row is filled column by column.
  void tableColumns() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<WhenTaken>("whenTaken");
    QTest::addColumn<FileError>("error");
    QTest::addColumn<QStringList>("after");
  }

  // The rows of copy and move that are the same for both.
  void commonRows(bool move) {
    // Copy and move differ in these rows only in the tree after a success: `ok` still holds
    // src/a.jpg after a copy and lacks it after a move. A row that fails expects its starting tree
    // again, for both.
    const WhenTaken refuse = WhenTaken::Refuse, replace = WhenTaken::Replace;
    const QString a = QStringLiteral("src/a.jpg"), to = QStringLiteral("dst/a.jpg");
    const QStringList base{QStringLiteral("src/"), QStringLiteral("dst/"), QStringLiteral("src/a.jpg=A")};
    const QStringList done{QStringLiteral("dst/"), QStringLiteral("dst/a.jpg=A"), QStringLiteral("src/")};
    const QStringList copied = done + QStringList{QStringLiteral("src/a.jpg=A")};
    const QStringList ok = move ? done : copied;
    const QStringList taken = base + QStringList{QStringLiteral("dst/a.jpg=B")};
    const FileError none = FileError::None;

    QTest::newRow("new name") << base << a << to << refuse << none << ok;
    QTest::newRow("new name, replacing allowed") << base << a << to << replace << none << ok;
    QTest::newRow("taken, refused") << taken << a << to << refuse << FileError::AlreadyExists << taken;
    QTest::newRow("taken, replaced") << taken << a << to << replace << none << ok;
    const QStringList folder = base + QStringList{QStringLiteral("dst/a.jpg/")};
    // Leave to replace covers files only: a folder under the target name stays, and the call
    // reports an error.
    QTest::newRow("taken by a folder") << folder << a << to << replace << FileError::Other << folder;
    // The name counts as taken although the link leads nowhere. A check that follows links would
    // find no file there and call the name free.
    const QStringList dangling = base + QStringList{QStringLiteral("dst/a.jpg->nowhere")};
    QTest::newRow("taken by a dangling link")
        << dangling << a << to << refuse << FileError::AlreadyExists << dangling;
    QTest::newRow("source gone") << QStringList{QStringLiteral("src/"), QStringLiteral("dst/")} << a << to
                                 << refuse << FileError::NotFound
                                 << QStringList{QStringLiteral("dst/"), QStringLiteral("src/")};
    QTest::newRow("target folder gone")
        << QStringList{QStringLiteral("src/"), QStringLiteral("src/a.jpg=A")} << a << to << refuse
        << FileError::NotFound << QStringList{QStringLiteral("src/"), QStringLiteral("src/a.jpg=A")};
    // Source and target being one file is reported ahead of the question whether the name is
    // taken, so both choices expect the same error. With Replace this protects the only copy of
    // the data.
    for (const WhenTaken w : {refuse, replace}) {
      const char *how = w == refuse ? "refusing" : "replacing";
      QTest::addRow("onto itself, %s", how) << base << a << a << w << FileError::SameFile << base;
      // The two paths differ as text and name one file, so comparing strings is not enough to pass
      // this row.
      QTest::addRow("onto itself through .., %s", how)
          << base << a << QStringLiteral("dst/../src/a.jpg") << w << FileError::SameFile << base;
      // The second link is read back as an ordinary file with the same content, hence "=A" in the
      // expected tree where the starting one has "=>".
      if (!kPortable)  // Qt Core cannot tell a second hard link from another file
        QTest::addRow("onto its second link, %s", how)
            << base + QStringList{QStringLiteral("dst/a.jpg=>src/a.jpg")} << a << to << w
            << FileError::SameFile << base + QStringList{QStringLiteral("dst/a.jpg=A")};
      // The link is made with the target ../src/a.jpg and expected back as a.jpg, since the tree
      // is read with only the last part of a link's target. The link itself must still be there.
      QTest::addRow("onto a link to it, %s", how)
          << base + QStringList{QStringLiteral("dst/a.jpg->../src/a.jpg")} << a << to << w
          << FileError::SameFile << base + QStringList{QStringLiteral("dst/a.jpg->a.jpg")};
    }
  }

  // Builds the row's tree, makes the one call and compares first the error and then the whole
  // tree. The checks of time, inode and progress follow only after a success, as a failed call has
  // no new file to look at.
  void runTableCase(bool move) {
    QFETCH(QStringList, before);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(WhenTaken, whenTaken);
    QFETCH(FileError, error);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    const FileTree tree(dir.path());
    QVERIFY(tree.make(before));
    // Only the source side is stamped. A target with the right time and mode can then have them
    // from the source alone, not from the file it replaced.
    stampFiles(tree, before, QStringLiteral("src/"));
    // Taken before the call, because after a move the source name is gone.
    const ino_t inode = tree.inode(from);
    TransferProgress progress;
    const auto r = move ? rb::platform::moveFile(tree.native(from), tree.native(to), whenTaken, &progress)
                        : rb::platform::copyFile(tree.native(from), tree.native(to), whenTaken, &progress);
    QCOMPARE(r.error, error);
    // Many rows list the tree in the order in which it is made, such as src/ before dst/; sorting
    // brings it into the order that read() returns.
    after.sort();
    QCOMPARE(tree.read(), after);
    if (error != FileError::None) return;
    // A moved link is left out: dst/l.lnk points to a.jpg beside it, which exists only in src/, so
    // there is no file whose time could be read.
    if (!QFileInfo(tree.path(to)).isSymLink()) verifyKept(tree, to);
    // Both folders lie in one temporary folder and so on one file system, where a move must not
    // copy. A copy followed by a delete would show another inode.
    if (move) QCOMPARE(tree.inode(to), inode);  // a rename
    // The count must end at the exact size of the file, which is 0 for the empty one.
    if (!move) QCOMPARE(progress.bytes.load(), QFileInfo(tree.path(to)).size());
  }

 private slots:
  void initTestCase() { qInfo("platform layer: %s", RB_PLATFORM_LAYER); }

  void copy_data() {
    tableColumns();
    commonRows(false);
    const WhenTaken refuse = WhenTaken::Refuse;
    // The new name is a regular file with the content of a.jpg, and its time and mode are those of
    // a.jpg too, as stampFiles skips the link. The link in src/ stays.
    QTest::newRow("source is a link: its file is copied")
        << QStringList{QStringLiteral("src/"), QStringLiteral("dst/"), QStringLiteral("src/a.jpg=A"),
                       QStringLiteral("src/l.jpg->a.jpg")}
        << QStringLiteral("src/l.jpg") << QStringLiteral("dst/l.jpg") << refuse << FileError::None
        << QStringList{QStringLiteral("dst/"), QStringLiteral("dst/l.jpg=A"), QStringLiteral("src/"),
                       QStringLiteral("src/a.jpg=A"), QStringLiteral("src/l.jpg->a.jpg")};
    QTest::newRow("empty file") << QStringList{QStringLiteral("src/"), QStringLiteral("dst/"),
                                               QStringLiteral("src/e.jpg=")}
                                << QStringLiteral("src/e.jpg") << QStringLiteral("dst/e.jpg") << refuse
                                << FileError::None
                                << QStringList{QStringLiteral("dst/"), QStringLiteral("dst/e.jpg="),
                                               QStringLiteral("src/"), QStringLiteral("src/e.jpg=")};
    QTest::newRow("source is a folder")
        << QStringList{QStringLiteral("src/"), QStringLiteral("dst/"), QStringLiteral("src/sub/")}
        << QStringLiteral("src/sub") << QStringLiteral("dst/sub") << refuse << FileError::Other
        << QStringList{QStringLiteral("dst/"), QStringLiteral("src/"), QStringLiteral("src/sub/")};
  }
  void copy() { runTableCase(false); }

  void move_data() {
    tableColumns();
    commonRows(true);
    // Unlike a copy, a move does not follow the link: its text arrives unchanged, although it no
    // longer leads to a file from dst/, and src/a.jpg is not touched.
    QTest::newRow("a link moves as a link")
        << QStringList{QStringLiteral("src/"), QStringLiteral("dst/"), QStringLiteral("src/a.jpg=A"),
                       QStringLiteral("src/l.lnk->a.jpg")}
        << QStringLiteral("src/l.lnk") << QStringLiteral("dst/l.lnk") << WhenTaken::Refuse << FileError::None
        << QStringList{QStringLiteral("dst/"), QStringLiteral("dst/l.lnk->a.jpg"), QStringLiteral("src/"),
                       QStringLiteral("src/a.jpg=A")};
  }
  void move() { runTableCase(true); }

  // Onto another file system: the copy with its time and mode, then the source goes;
  // the source stays whenever its copy is not complete.
  void moveAcross_data() {
    QTest::addColumn<int>("targetKiB");  // size of the target tmpfs
    QTest::addColumn<qint64>("size");    // of the source file
    QTest::addColumn<bool>("taken");     // the target name holds a small file
    QTest::addColumn<WhenTaken>("whenTaken");
    QTest::addColumn<FileError>("error");
    // 8192 KiB hold the 3 MiB file with room to spare, also in the replacing row, where the old
    // small file may have to stay until the new one is whole.
    QTest::newRow("new name") << 8192 << qint64(3 << 20) << false << WhenTaken::Refuse << FileError::None;
    QTest::newRow("taken, refused") << 8192 << qint64(1000) << true << WhenTaken::Refuse
                                    << FileError::AlreadyExists;
    QTest::newRow("taken, replaced") << 8192 << qint64(3 << 20) << true << WhenTaken::Replace
                                     << FileError::None;
    // 2 MiB cannot fit into 1024 KiB, so the copy runs out of room and the source must stay.
    QTest::newRow("full target") << 1024 << qint64(2 << 20) << false << WhenTaken::Refuse
                                 << FileError::NoSpace;
    // The old file must outlive the failure. An implementation that emptied the target before it
    // wrote would fail here.
    QTest::newRow("full target, replacing")
        << 1024 << qint64(2 << 20) << true << WhenTaken::Replace << FileError::NoSpace;
  }
  void moveAcross() {
    QFETCH(int, targetKiB);
    QFETCH(qint64, size);
    QFETCH(bool, taken);
    QFETCH(WhenTaken, whenTaken);
    QFETCH(FileError, error);
    TestVolume volume(TestVolume::Tmpfs, targetKiB);
    // Where the machine cannot mount the volume the case is skipped with the reason, not failed.
    if (!volume.ok()) QSKIP(qPrintable(volume.reason()));
    QTemporaryDir dir;
    const FileTree source(dir.path()), target(volume.path());
    makeFile(source.path(QStringLiteral("a.jpg")), size);
    QVERIFY(source.stamp(QStringLiteral("a.jpg"), kStamp));
    // The checksum is taken first because a successful move leaves no source to compare with.
    const QByteArray sum = rbtest::checksumOf(source.path(QStringLiteral("a.jpg")));
    if (taken) QVERIFY(target.make({QStringLiteral("a.jpg=old")}));
    const QStringList targetBefore = target.read();

    const auto r = rb::platform::moveFile(source.native(QStringLiteral("a.jpg")),
                                          target.native(QStringLiteral("a.jpg")), whenTaken);
    QCOMPARE(r.error, error);
    if (error == FileError::None) {
      QCOMPARE(source.read(), QStringList());
      // One entry, hidden files counted: a temporary file left beside the new one would make it
      // two.
      QCOMPARE(target.read().size(), 1);
      QCOMPARE(rbtest::checksumOf(target.path(QStringLiteral("a.jpg"))), sum);
      verifyKept(target, QStringLiteral("a.jpg"));
    } else {
      // After an error the source must still have its full content and the target its earlier
      // tree: nothing, or the one line "a.jpg=old".
      QCOMPARE(rbtest::checksumOf(source.path(QStringLiteral("a.jpg"))), sum);
      QCOMPARE(target.read(), targetBefore);
    }
  }

  void moveLinkAcross() {
    TestVolume volume(TestVolume::Tmpfs, 1024);
    if (!volume.ok()) QSKIP(qPrintable(volume.reason()));
    if (kPortable) QSKIP("Qt Core cannot make a link anew that points where the old one did");
    QTemporaryDir dir;
    const FileTree source(dir.path()), target(volume.path());
    QVERIFY(source.make({QStringLiteral("a.jpg=A"), QStringLiteral("l.lnk->a.jpg")}));
    QVERIFY(rb::platform::moveFile(source.native(QStringLiteral("l.lnk")),
                                   target.native(QStringLiteral("l.lnk")), WhenTaken::Refuse)
                .ok());
    // Only the link has gone; the file it points to stays where it was.
    QCOMPARE(source.read(), QStringList{QStringLiteral("a.jpg=A")});
    // Qt gives a link's target as an absolute path, which starts with the volume's folder here, so
    // only the last part is compared. No a.jpg exists on the volume, so the link must have been
    // made from its text, not by following it.
    QCOMPARE(QFileInfo(target.path(QStringLiteral("l.lnk"))).symLinkTarget().section(QLatin1Char('/'), -1),
             QStringLiteral("a.jpg"));
  }

  // A source on a read-only volume cannot be removed: nothing is copied either.
  void moveFromReadOnly() {
    // `dir` is declared before the mount that shows it and is therefore destroyed after it.
    QTemporaryDir dir, other;
    const FileTree original(dir.path());
    QVERIFY(original.make({QStringLiteral("a.jpg=A")}));
    // The file has to be made before this point, through the writable path; `original` and
    // `source` then look at the same folder, and only `source` does so through the read-only
    // mount.
    TestVolume readOnly(TestVolume::ReadOnly, 0, dir.path());
    if (!readOnly.ok()) QSKIP(qPrintable(readOnly.reason()));
    TestVolume target(TestVolume::Tmpfs, 1024);
    if (!target.ok()) QSKIP(qPrintable(target.reason()));
    const FileTree source(readOnly.path()), into(target.path());
    const auto r = rb::platform::moveFile(source.native(QStringLiteral("a.jpg")),
                                          into.native(QStringLiteral("a.jpg")), WhenTaken::Refuse);
    QCOMPARE(r.error, FileError::AccessDenied);
    // Copying first and failing at the delete afterwards would leave the file in both places. The
    // empty target shows that the move is refused without a copy remaining.
    QCOMPARE(into.read(), QStringList());
    QCOMPARE(original.read(), QStringList{QStringLiteral("a.jpg=A")});
  }

  // Copies into test volumes: what each one refuses, and that a refused or failed copy
  // leaves the volume as it was.
  void copyToVolume_data() {
    QTest::addColumn<TestVolume::Kind>("kind");
    QTest::addColumn<int>("sizeKiB");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<WhenTaken>("whenTaken");
    QTest::addColumn<FileError>("error");
    const QString jpg = QStringLiteral("a.jpg");
    const WhenTaken refuse = WhenTaken::Refuse, replace = WhenTaken::Replace;
    QTest::newRow("full tmpfs") << TestVolume::Tmpfs << 1024 << jpg << qint64(2 << 20) << false << refuse
                                << FileError::NoSpace;
    QTest::newRow("full tmpfs, replacing")
        << TestVolume::Tmpfs << 1024 << jpg << qint64(2 << 20) << true << replace << FileError::NoSpace;
    // The size of 0 has no meaning here: this volume shows an existing folder instead of having
    // room of its own.
    QTest::newRow("read-only") << TestVolume::ReadOnly << 0 << jpg << qint64(100) << true << replace
                               << FileError::AccessDenied;
    QTest::newRow("FAT, new name") << TestVolume::Fat << 4096 << jpg << qint64(100000) << false << refuse
                                   << FileError::None;
    QTest::newRow("FAT, taken, refused")
        << TestVolume::Fat << 4096 << jpg << qint64(100) << true << refuse << FileError::AlreadyExists;
    QTest::newRow("FAT, replacing") << TestVolume::Fat << 4096 << jpg << qint64(100000) << true << replace
                                    << FileError::None;
    // fusefat refuses a name that is not ASCII with EPERM, as it does a full disk.
    QTest::newRow("FAT refuses the name") << TestVolume::Fat << 4096 << QStringLiteral("写真.jpg")
                                          << qint64(100) << false << refuse << FileError::AccessDenied;
    // fusefat says EPERM for a full disk too; the volume's free room tells the two apart.
    QTest::newRow("full FAT") << TestVolume::Fat << 1024 << jpg << qint64(2 << 20) << false << refuse
                              << FileError::NoSpace;
    QTest::newRow("exFAT, new name") << TestVolume::ExFat << 16384 << jpg << qint64(3 << 20) << false
                                     << refuse << FileError::None;
    QTest::newRow("exFAT, replacing")
        << TestVolume::ExFat << 16384 << jpg << qint64(3 << 20) << true << replace << FileError::None;
  }
  void copyToVolume() {
    QFETCH(TestVolume::Kind, kind);
    QFETCH(int, sizeKiB);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(bool, taken);
    QFETCH(WhenTaken, whenTaken);
    QFETCH(FileError, error);
    QTemporaryDir dir, shown;
    const FileTree source(dir.path());
    makeFile(source.path(name), size);
    QVERIFY(source.stamp(name, kStamp));
    const QByteArray sum = rbtest::checksumOf(source.path(name));
    // Nothing can be written through a read-only mount, so the old file is put into the folder
    // beneath it before the mount is made. The other kinds get theirs afterwards, through the
    // volume itself.
    if (kind == TestVolume::ReadOnly && taken)
      QVERIFY(FileTree(shown.path()).make({name + QStringLiteral("=old")}));
    TestVolume volume(kind, sizeKiB, shown.path());
    if (!volume.ok()) QSKIP(qPrintable(volume.reason()));
    const FileTree target(volume.path());
    if (taken && kind != TestVolume::ReadOnly) QVERIFY(target.make({name + QStringLiteral("=old")}));
    // Read after the old file is in place, so that a refused copy is held to the tree with that
    // file in it.
    const QStringList before = target.read();

    const auto r = rb::platform::copyFile(source.native(name), target.native(name), whenTaken);
    // fusefat's EPERM for a refused name: that the copy failed is certain, its cause is
    // what the layer could make of it.
    if (kind == TestVolume::Fat && error == FileError::AccessDenied)
      QVERIFY(!r.ok());
    else
      QCOMPARE(r.error, error);
    // A success needs exactly one entry with the right checksum, which also shows that the content
    // "old" is gone. A failure needs the tree as it was, without a partial file.
    if (error == FileError::None) {
      QCOMPARE(target.read().size(), 1);
      QCOMPARE(rbtest::checksumOf(target.path(name)), sum);
      const bool fat = kind == TestVolume::Fat || kind == TestVolume::ExFat;
      // Qt sets the modified time alone, and FUSE file systems of the older interface
      // (both FAT ones here) take a time only together with the access time.
      if (fat && kPortable)
        qInfo("the portable layer cannot set a time on this volume");
      else
        verifyKept(target, name, !fat, fat ? 2000 : 0);
    } else {
      QCOMPARE(target.read(), before);
    }
  }

  // A cancel in the middle of a 1 GiB file stops the copy within 0.2 s and leaves the
  // target as it was.
  void cancel_data() {
    QTest::addColumn<TestVolume::Kind>("kind");  // Tmpfs: the disk itself
    QTest::addColumn<bool>("taken");
    QTest::newRow("on the disk, new name") << TestVolume::Tmpfs << false;
    QTest::newRow("on the disk, replacing") << TestVolume::Tmpfs << true;
    QTest::newRow("to exFAT (read and write)") << TestVolume::ExFat << true;
  }
  void cancel() {
    QFETCH(TestVolume::Kind, kind);
    QFETCH(bool, taken);
    QTemporaryDir dir, into;
    // Stays null for the rows on the disk, which use the temporary folder `into`; no tmpfs is
    // mounted for them despite their kind.
    std::unique_ptr<TestVolume> volume;
    QString targetFolder = into.path();
    if (kind == TestVolume::ExFat) {
      // The size is in KiB, so the volume has 256 MiB, less than the 1 GiB source. The copy
      // therefore has to be cancelled before the volume is full.
      volume = std::make_unique<TestVolume>(kind, 256 * 1024);
      if (!volume->ok()) QSKIP(qPrintable(volume->reason()));
      targetFolder = volume->path();
    }
    const FileTree target(targetFolder);
    const QString source = makeSparse(dir.path() + QStringLiteral("/big.jpg"), GiB);
    if (taken) QVERIFY(target.make({QStringLiteral("big.jpg=old")}));
    const QStringList before = target.read();

    TransferProgress progress;
    // Written by the worker and read here only after wait() has returned, so the two threads do
    // not use it at the same time.
    rb::platform::FileResult result;
    std::unique_ptr<QThread> worker(QThread::create([&] {
      result = rb::platform::copyFile(QFile::encodeName(source), target.native(QStringLiteral("big.jpg")),
                                      taken ? WhenTaken::Replace : WhenTaken::Refuse, &progress);
    }));
    worker->start();
    // 8 MiB for exFAT and 128 MiB for the disk: enough to show that the copy is in its middle, and
    // well below the size of the source and the room of the exFAT volume.
    const qint64 underWay = kind == TestVolume::ExFat ? 8 << 20 : 128 << 20;
    // A worker that ends early also ends the wait, so a copy that fails at once is reported by the
    // next line instead of after 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(progress.bytes.load() >= underWay || worker->isFinished(), 30000);
    QVERIFY2(!worker->isFinished(), "the copy ended before it could be cancelled");
    QElapsedTimer stopping;
    stopping.start();
    progress.cancel = true;
    // Five seconds are a bound against hanging, not the measure of speed. The wait also has to
    // come before `result` is looked at.
    QVERIFY(worker->wait(5000));
    const qint64 ms = stopping.elapsed();
    qInfo("stopped after %lld ms, %lld MiB copied", ms, progress.bytes.load() >> 20);
    // The copy stopped before its end; how soon (within 0.2 s) is the benchmark's to show,
    // as a loaded machine can hold any thread back for longer.
    QVERIFY2(progress.bytes.load() < GiB, qPrintable(QString::number(ms)));
    QCOMPARE(result.error, FileError::Cancelled);
    // Covers the old file and any temporary one alike: the target must be empty for the new name
    // and hold only "big.jpg=old" for the replacing row.
    QCOMPARE(target.read(), before);
  }

  // A copy killed half-way leaves the old file (or no file) under the name, whole.
  void killed_data() {
    QTest::addColumn<bool>("taken");
    QTest::newRow("new name") << false;
    QTest::newRow("replacing") << true;
  }
  void killed() {
    QFETCH(bool, taken);
    QTemporaryDir dir, into;
    const FileTree target(into.path());
    // 4 GiB keep the child busy long after the 64 MiB at which it reports, which leaves time for
    // the kill. As a hole the source takes up next to no disk.
    const QString source = makeSparse(dir.path() + QStringLiteral("/big.jpg"), 4 * GiB);
    if (taken) QVERIFY(target.make({QStringLiteral("big.jpg=old")}));
    const QStringList before = target.read();
    QProcess child;
    // The test program starts itself; these four arguments and the program's name make the argc of
    // 5 that main() checks for.
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kCopyChild), source, target.path(QStringLiteral("big.jpg")),
                 taken ? QStringLiteral("replace") : QStringLiteral("refuse")});
    QVERIFY(child.waitForStarted());
    // Data may arrive without a full line, so the wait is repeated until a line can be read. It
    // stops when the child ends or nothing comes for 30 seconds, and the comparison below then
    // fails.
    while (!child.canReadLine() && child.waitForReadyRead(30000)) {
    }
    QCOMPARE(QString::fromUtf8(child.readLine()).trimmed(), QStringLiteral("copying"));
    // On Unix this is SIGKILL, which the child cannot catch: no destructor or cleanup code runs,
    // and what remains is what the copy had on the disk at that moment.
    child.kill();
    QVERIFY(child.waitForFinished());
    if (kPortable) {
      // QSaveFile's own temporary file may stay beside it; the name is untouched.
      QCOMPARE(target.read().filter(QRegularExpression(QStringLiteral("^big\\.jpg="))),
               before.filter(QRegularExpression(QStringLiteral("^big\\.jpg="))));
    } else {
      QCOMPARE(target.read(), before);  // the unnamed copy went with the process
    }
  }

  // Several copies flushed together: none has its name before the flush, each has it
  // after, in the order added; a name taken meanwhile fails that copy alone; a cancel
  // stops the copy under way (nothing of it is left) and leaves the complete ones to be
  // named.
  void batch_data() {
    QTest::addColumn<bool>("cancel");  // set while the last of five is added
    QTest::addColumn<bool>("across");  // a move to another volume: the sources go after the flush
    QTest::newRow("copies") << false << false;
    QTest::newRow("cancelled at the last") << true << false;
    QTest::newRow("moves to another volume") << false << true;
    QTest::newRow("moves to another volume, cancelled at the last") << true << true;
  }
  void batch() {
    QFETCH(bool, cancel);
    QFETCH(bool, across);
    QTemporaryDir from, into;
    std::unique_ptr<TestVolume> volume;
    QString targetFolder = into.path();
    if (across) {
      volume = std::make_unique<TestVolume>(TestVolume::Tmpfs, 8192);
      if (!volume->ok()) QSKIP(qPrintable(volume->reason()));
      targetFolder = volume->path();
    }
    const FileTree source(from.path()), target(targetFolder);
    QStringList lines;
    for (int i = 0; i < 5; ++i) lines << QStringLiteral("f%1.jpg=content %1").arg(i);
    QVERIFY(source.make(lines));
    TransferProgress progress;
    // The batch works with this same progress object in each add, so `progress` is declared first
    // and outlives it.
    rb::platform::CopyBatch batch(&progress);
    // An empty batch has room for 1 MiB and none for 1 GiB, so its limit lies between the two.
    QVERIFY(batch.roomFor(1 << 20));
    QVERIFY(!batch.roomFor(qint64(1) << 30));
    for (int i = 0; i < 5; ++i) {
      const QString name = QStringLiteral("f%1.jpg").arg(i);
      // Set anew in each round, so only the fifth add sees a cancel. It stays set during flush(),
      // which must name the four complete copies all the same.
      progress.cancel = cancel && i == 4;
      // The number 10 + i is the caller's own mark, handed back as `tag` so that results can be
      // matched to what was added. `across` says whether the source is to go once its copy has its
      // name.
      const auto added =
          batch.add(source.native(name), target.native(name), WhenTaken::Refuse, 10 + i, across);
      QCOMPARE(added.error, progress.cancel ? FileError::Cancelled : FileError::None);
    }
    if (!kPortable) QCOMPARE(target.read(), QStringList());  // nameless until flushed
    // Takes the name f3.jpg between add and flush, so that this copy alone must fail and the file
    // put there must survive. With the portable layer this is not done, and f3 is expected to
    // succeed like the rest.
    if (!kPortable) QVERIFY(target.make({QStringLiteral("f3.jpg=taken meanwhile")}));
    const auto done = batch.flush();
    // The cancelled add leaves no entry in the results, so flush() reports four instead of five.
    const int added = cancel ? 4 : 5;
    QCOMPARE(int(done.size()), added);
    QStringList expected, left;
    // Works out both trees file by file. For a cancelled move with f3 taken, f0 to f2 arrive and
    // leave the source, the target keeps "taken meanwhile" under f3, and f3 and f4 stay in the
    // source. For plain copies `left` holds all five.
    for (int i = 0; i < 5; ++i) {
      const bool taken = i == 3 && !kPortable;
      const FileError error = i >= added ? FileError::Cancelled
                              : taken    ? FileError::AlreadyExists
                                         : FileError::None;
      // `done` has only `added` entries, so the cancelled fifth must not be looked up in it.
      if (i < added) {
        QCOMPARE(done[i].tag, 10 + i);
        QCOMPARE(done[i].result.error, error);
        QCOMPARE(done[i].named, error == FileError::None);
      }
      if (taken) expected << QStringLiteral("f3.jpg=taken meanwhile");
      if (error == FileError::None) expected << lines[i];
      if (!across || error != FileError::None) left << lines[i];
    }
    QCOMPARE(target.read(), expected);
    QCOMPARE(source.read(), left);
  }

  void remove_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileError>("error");
    QTest::addColumn<QStringList>("after");
    const QStringList two{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")};
    QTest::newRow("a file") << two << QStringLiteral("a.jpg") << FileError::None
                            << QStringList{QStringLiteral("b.jpg=B")};
    const QStringList link = two + QStringList{QStringLiteral("l.lnk->a.jpg")};
    // The link goes and a.jpg stays, so the call must not follow links.
    QTest::newRow("a link, not its file") << link << QStringLiteral("l.lnk") << FileError::None << two;
    const QStringList folder{QStringLiteral("sub/"), QStringLiteral("sub/a.jpg=A")};
    // The folder and the file in it must both be there afterwards.
    QTest::newRow("a folder is refused") << folder << QStringLiteral("sub") << FileError::Other << folder;
    QTest::newRow("gone") << two << QStringLiteral("c.jpg") << FileError::NotFound << two;
  }
  void remove() {
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(FileError, error);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    const FileTree tree(dir.path());
    QVERIFY(tree.make(before));
    QCOMPARE(rb::platform::removeFile(tree.native(name)).error, error);
    after.sort();
    QCOMPARE(tree.read(), after);
  }

  void sameFile_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // a.jpg and b.jpg have the same content on purpose: the row that compares them expects false,
    // because the question is whether two paths lead to one file, not whether the bytes agree.
    const QStringList base{QStringLiteral("sub/"), QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=A")};
    QTest::newRow("one name") << base << QStringLiteral("a.jpg") << QStringLiteral("a.jpg") << true;
    QTest::newRow("through ..") << base << QStringLiteral("a.jpg") << QStringLiteral("sub/../a.jpg") << true;
    QTest::newRow("a link to it") << base + QStringList{QStringLiteral("l.jpg->a.jpg")}
                                  << QStringLiteral("a.jpg") << QStringLiteral("l.jpg") << true;
    if (!kPortable)
      QTest::newRow("its second link") << base + QStringList{QStringLiteral("h.jpg=>a.jpg")}
                                       << QStringLiteral("a.jpg") << QStringLiteral("h.jpg") << true;
    QTest::newRow("same bytes, other file")
        << base << QStringLiteral("a.jpg") << QStringLiteral("b.jpg") << false;
    // A missing file is a plain false, as the call has no way to report an error.
    QTest::newRow("one is gone") << base << QStringLiteral("a.jpg") << QStringLiteral("c.jpg") << false;
  }
  void sameFile() {
    QFETCH(QStringList, before);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QTemporaryDir dir;
    const FileTree tree(dir.path());
    QVERIFY(tree.make(before));
    QCOMPARE(rb::platform::isSameFile(tree.native(a), tree.native(b)), same);
  }

  // A bind mount shows the same files under another path (and another mount).
  void sameFileThroughBindMount() {
    QTemporaryDir dir;
    const FileTree tree(dir.path());
    QVERIFY(tree.make({QStringLiteral("a.jpg=A")}));
    TestVolume bound(TestVolume::ReadOnly, 0, dir.path());
    if (!bound.ok()) QSKIP(qPrintable(bound.reason()));
    if (kPortable) QSKIP("Qt Core sees two paths, not the one file behind a bind mount");
    const QByteArray other = QFile::encodeName(bound.file(QStringLiteral("a.jpg")));
    // On Linux a bind mount reports the same device and inode as the folder it shows, which is how
    // two unlike paths can be known as one file.
    QVERIFY(rb::platform::isSameFile(tree.native(QStringLiteral("a.jpg")), other));
    // The target is named through the writable path, so the mount's read-only state cannot be what
    // stops the copy; only the recognition of the same file can. Otherwise the source would be
    // replaced by itself.
    const auto r = rb::platform::copyFile(other, tree.native(QStringLiteral("a.jpg")), WhenTaken::Replace);
    QCOMPARE(r.error, FileError::SameFile);
    QCOMPARE(tree.read(), QStringList{QStringLiteral("a.jpg=A")});
  }

  void sameContents_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("same");
    // At 3 MiB the difference in the very last byte is found only by a comparison that reads to
    // the end.
    const QByteArray big(3 << 20, 'p');
    QByteArray lastByte = big;
    // Writing to the byte gives `lastByte` its own data, so `big` keeps its content for the other
    // rows.
    lastByte[lastByte.size() - 1] = 'q';
    QTest::newRow("same bytes") << big << big << true;
    QTest::newRow("last byte differs") << big << lastByte << false;
    QTest::newRow("sizes differ") << big << big.left(100) << false;
    QTest::newRow("both empty") << QByteArray("") << QByteArray("") << true;
  }
  void sameContents() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, same);
    QTemporaryDir dir;
    const FileTree tree(dir.path());
    for (const auto &[name, content] :
         {std::pair{QStringLiteral("a"), a}, std::pair{QStringLiteral("b"), b}}) {
      // The file is closed at the end of each round, so both contents are written out before they
      // are compared.
      QFile f(tree.path(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    // Starts as the wrong answer, so a call that reports success without setting it fails the
    // test.
    bool result = !same;
    QVERIFY(
        rb::platform::sameContents(tree.native(QStringLiteral("a")), tree.native(QStringLiteral("b")), result)
            .ok());
    QCOMPARE(result, same);
  }

  // A name that is not valid UTF-8 is copied, moved and removed by its bytes.
  void namesByTheirBytes() {
    RBTEST_NEEDS_UNDECODABLE_NAMES();
    QTemporaryDir dir;
    // The paths are put together as bytes from here on, as passing the name through a QString
    // could change it.
    const QByteArray root = QFile::encodeName(dir.path());
    // The bytes ff and fe do not occur in valid UTF-8. The dot ends the second escape, since it is
    // not a hexadecimal digit.
    const QByteArray name = "photo\xff\xfe.jpg";
    for (const char *sub : {"/src", "/dst"}) QCOMPARE(::mkdir((root + sub).constData(), 0700), 0);
    const int fd = ::open((root + "/src/" + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "bytes", 5), ssize_t(5));
    ::close(fd);
    struct stat st;
    QVERIFY(rb::platform::copyFile(root + "/src/" + name, root + "/dst/" + name, WhenTaken::Refuse).ok());
    QCOMPARE(::stat((root + "/dst/" + name).constData(), &st), 0);
    QCOMPARE(qint64(st.st_size), qint64(5));
    // The copy above left the original in src/, so moving the new file back meets a taken name and
    // must be refused, leaving dst/ as the source for the next move.
    QCOMPARE(rb::platform::moveFile(root + "/dst/" + name, root + "/src/" + name, WhenTaken::Refuse).error,
             FileError::AlreadyExists);
    QVERIFY(rb::platform::moveFile(root + "/dst/" + name, root + "/" + name, WhenTaken::Refuse).ok());
    QVERIFY(rb::platform::removeFile(root + "/" + name).ok());
    QCOMPARE(::stat((root + "/" + name).constData(), &st), -1);
    // The original must have come through the copy, the refused move and the removal of the other
    // file.
    QCOMPARE(::stat((root + "/src/" + name).constData(), &st), 0);
    QCOMPARE(::unlink((root + "/src/" + name).constData()), 0);  // QTemporaryDir cannot name it
  }
};

int main(int argc, char **argv) {
  // Checked before Qt Test sees the arguments, which it would otherwise try to read as its own
  // options. The child needs no application object for its copy.
  if (argc == 5 && qstrcmp(argv[1], kCopyChild) == 0) return copyUntilKilled(argv);
  QCoreApplication app(argc, argv);
  TestFileCalls test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_filecalls.moc"
