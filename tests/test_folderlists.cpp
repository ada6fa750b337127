// The folder list (ancestors, subfolders, whether a path set changed it, refused folders,
// the user's double-click and Enter with their Change) and the drive list with the
// per-drive current folders.
#include "FailureOf.h"
#include "ListContents.h"
#include "PlatformLayer.h"
#include "TestSupport.h"
#include "platform/FileSystem.h"
#include "platform/Volumes.h"
#include "toolkit/DirListBox.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/DriveFolders.h"
#include "toolkit/DriveListBox.h"
#include "toolkit/Failure.h"
#include "toolkit/FileListModel.h"
#include "toolkit/FolderSnapshot.h"
#include "toolkit/FolderTreeModel.h"

#include <QDir>
#include <QSignalSpy>

#include <sys/stat.h>
#include <unistd.h>

using rb::DirListBox;
using rb::DriveFolders;
using rb::DriveListBox;
using rb::FolderTreeModel;
using rbtest::failureOf;
using rbtest::ListedPaths;
using rbtest::RecordingMessages;
using rbtest::TestDir;

namespace {

// The folder and its ancestors from its volume's root down, parent by parent.
QStringList chainTo(const QString &folder) {
  const QString root = DriveFolders::VolumeRootOf(folder);
  QStringList chain;
  for (QString at = folder; chain.size() < 100; at = QFileInfo(at).path()) {
    chain.prepend(at);
    if (at == root) break;
  }
  return chain;
}

// album/ with the subfolders x10, x9, Beta, alpha, a hidden one and a file.
struct Album : TestDir {
  QString album = mkdir(QStringLiteral("album"));
  Album() {
    for (const char *sub : {"x10", "x9", "Beta", "alpha", ".hidden"})
      mkdir(QStringLiteral("album/") + QLatin1String(sub));
    write(QStringLiteral("album/photo.jpg"));
  }
  QString sub(const char *name) const { return album + QLatin1Char('/') + QLatin1String(name); }
};

// A folder list on the offscreen screen, its user failures recorded.
struct ShownDir {
  RecordingMessages messages;
  FolderTreeModel model;
  DirListBox dir{model};
  rb::Dispatcher dispatch{messages, &dir};
  ShownDir() {
    dir.setDispatcher(&dispatch);
    dir.resize(240, 400);
    dir.show();
    if (!QTest::qWaitForWindowExposed(&dir)) qFatal("list not shown");
  }
};

}  // namespace

class TestFolderLists : public QObject {
  Q_OBJECT

  TestDir m_home;

 private slots:
  void initTestCase() { qputenv("HOME", rb::platform::encodePath(m_home.path())); }

  // First of all, before anything has read the mounts: the drive lists take the early
  // reading start-up makes, which must be the mounts as they are. An early folder reading
  // that nothing takes (a start refused as a second instance) is waited for as the
  // program ends.
  void earlyReadingsOfTheStart() {
    const auto roots = [](const QList<rb::platform::Volume> &volumes) {
      QStringList r;
      for (const rb::platform::Volume &v : volumes) r << v.root;
      return r;
    };
    const QStringList before = roots(rb::platform::volumes());
    DriveFolders::Prefetch();
    const QStringList early = roots(DriveFolders::Volumes(false));
    if (roots(rb::platform::volumes()) != before)
      QSKIP("the mounts changed while this ran (other test programs mount volumes of their own)");
    QCOMPARE(early, before);
    const TestDir untaken;
    rb::FolderSnapshot::Prefetch(untaken.path());
    rb::FolderSnapshot::Prefetch(untaken.path());  // once is enough
  }

  // First, while no folder list has shown anything on the home folder's volume.
  void driveStartsAtHomeFolder() {
    const QString home = rb::platform::homeFolder();
    QCOMPARE(home, m_home.path());
    QCOMPARE(DriveFolders::CurrentFolder(DriveFolders::VolumeRootOf(home)), home);
    FolderTreeModel dir;
    QCOMPARE(dir.Path(), home);
    DriveListBox drive;
    QCOMPARE(drive.Drive(), DriveFolders::DriveNameOf(home));
    QCOMPARE(DriveFolders::RootOfDriveName(drive.Drive()), DriveFolders::VolumeRootOf(home));
  }

  void showsAncestorsThenSubfoldersInNaturalOrder() {
    Album t;
    FolderTreeModel dir;
    dir.setPath(t.album);
    const QStringList chain = chainTo(t.album);
    QCOMPARE(chain.first(), DriveFolders::VolumeRootOf(t.album));
    QCOMPARE(ListedPaths(dir),
             chain + QStringList({t.sub("alpha"), t.sub("Beta"), t.sub("x9"), t.sub("x10")}));
    QCOMPARE(dir.ListIndex(), chain.size() - 1);  // the folder itself is highlighted
    dir.setPath(QStringLiteral("/"));
    QCOMPARE(dir.Path(), QStringLiteral("/"));
    QCOMPARE(dir.List(0), QStringLiteral("/"));
    QCOMPARE(dir.ListIndex(), 0);
  }

  // A path set by code raises nothing; it says whether the folder changed, for the code
  // that set it to run the wiring that follows.
  void setPathSaysWhetherTheFolderChanged() {
    Album t;
    ShownDir shown;
    FolderTreeModel &dir = shown.model;
    QSignalSpy changes(&shown.dir, &DirListBox::Change);
    QVERIFY(dir.setPath(t.album));
    QVERIFY(!dir.setPath(t.album + QStringLiteral("/")));  // the same folder: accepted, unchanged
    QVERIFY(!dir.setPath(t.sub("x9") + QStringLiteral("/..")));
    QVERIFY(dir.setPath(t.sub("x9")));
    QCOMPARE(dir.Path(), t.sub("x9"));
    QVERIFY(!dir.setPath(QString()));  // nothing stored yet: the list stays
    QCOMPARE(dir.Path(), t.sub("x9"));
    QCOMPARE(changes.size(), 0);
  }

  void refusedFolderKeepsList_data() {
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing") << QStringLiteral("album/gone");
    QTest::newRow("a file") << QStringLiteral("album/photo.jpg");
  }

  void refusedFolderKeepsList() {
    QFETCH(QString, relative);
    Album t;
    FolderTreeModel dir;
    dir.setPath(t.album);
    const QStringList before = ListedPaths(dir);
    const rbtest::Outcome failed = failureOf([&] { dir.setPath(t.file(relative)); });
    QCOMPARE(failed.number, int(rb::Failure::PathNotFound));
    QCOMPARE(failed.description, QStringLiteral("フォルダー「%1」が見つかりません").arg(t.file(relative)));
    QCOMPARE(dir.Path(), t.album);
    QCOMPARE(ListedPaths(dir), before);
  }

  void refreshRereadsSubfolders() {
    Album t;
    FolderTreeModel dir;
    dir.setPath(t.album);
    QDir(t.album).mkdir(QStringLiteral("x11"));
    QDir(t.album).rmdir(QStringLiteral("alpha"));
    dir.Refresh();
    QCOMPARE(ListedPaths(dir).mid(chainTo(t.album).size()),
             (QStringList{t.sub("Beta"), t.sub("x9"), t.sub("x10"), t.sub("x11")}));
  }

  void doubleClickAndEnterOpen() {
    Album t;
    ShownDir shown;
    DirListBox &view = shown.dir;
    FolderTreeModel &dir = shown.model;
    dir.setPath(t.album);
    QSignalSpy changes(&view, &DirListBox::Change);
    const int x9 = ListedPaths(dir).indexOf(t.sub("x9"));
    QTest::mouseDClick(&view, Qt::LeftButton, {}, view.ItemRect(x9).center());
    QCOMPARE(dir.Path(), t.sub("x9"));
    QCOMPARE(changes.size(), 1);
    // Up to the parent entry, then Enter.
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(dir.ListIndex(), dir.ListCount() - 2);
    QCOMPARE(dir.Path(), t.sub("x9"));  // moving the highlight opens nothing
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(dir.Path(), t.album);
    QCOMPARE(changes.size(), 2);
    QVERIFY(shown.messages.shown.isEmpty());
  }

  void userOpeningAVanishedFolderIsReported() {
    Album t;
    ShownDir shown;
    FolderTreeModel &dir = shown.model;
    dir.setPath(t.album);
    const int beta = ListedPaths(dir).indexOf(t.sub("Beta"));
    QDir(t.album).rmdir(QStringLiteral("Beta"));
    QTest::mouseDClick(&shown.dir, Qt::LeftButton, {}, shown.dir.ItemRect(beta).center());
    QCOMPARE(shown.messages.texts(),
             QStringList{QStringLiteral("フォルダー「%1」が見つかりません").arg(t.sub("Beta"))});
    QCOMPARE(dir.Path(), t.album);
  }

  void undecodableFolderIsListedButNotOpened() {
    RBTEST_NEEDS_UNDECODABLE_NAMES();
    Album t;
    const QByteArray raw = rb::platform::encodePath(t.album) + "/bad\xff";
    QCOMPARE(::mkdir(raw.constData(), 0755), 0);
    // Qt cannot remove what it cannot name, so the folder's clean-up needs this first.
    const auto removeRaw = qScopeGuard([&] { ::rmdir(raw.constData()); });
    ShownDir shown;
    FolderTreeModel &dir = shown.model;
    dir.setPath(t.album);
    int bad = -1;
    for (int i = 0; i < dir.ListCount(); ++i)
      if (dir.List(i).contains(QChar::ReplacementCharacter)) bad = i;
    QVERIFY(bad >= 0);
    QTest::mouseDClick(&shown.dir, Qt::LeftButton, {}, shown.dir.ItemRect(bad).center());
    QCOMPARE(shown.messages.shown.size(), 1);
    QVERIFY(shown.messages.shown.first().text.contains(QStringLiteral("文字コード")));
    QCOMPARE(dir.Path(), t.album);
  }

  void driveNameShowsDrivesCurrentFolder() {
    Album t;
    FolderTreeModel left, right;
    left.setPath(t.sub("x9"));
    const QString drive = DriveFolders::DriveNameOf(t.album);
    QVERIFY(!drive.isEmpty());
    QCOMPARE(DriveFolders::CurrentFolder(DriveFolders::RootOfDriveName(drive)), t.sub("x9"));
    QVERIFY(right.setPath(drive));
    QCOMPARE(right.Path(), t.sub("x9"));
    // A current folder that has gone: the nearest folder above it that is still there.
    QDir(t.album).rmdir(QStringLiteral("x9"));
    right.setPath(drive);
    QCOMPARE(right.Path(), t.album);
  }

  void driveListFollowsDrivesAndPaths() {
    DriveListBox drive;
    QSignalSpy changes(&drive, &DriveListBox::Change);
    const QString start = drive.Drive();
    QVERIFY(!drive.setDrive(start));
    QVERIFY(!drive.setDrive(m_home.path()));  // a path picks the drive holding it: the same one
    QCOMPARE(drive.Drive(), start);
    QCOMPARE(changes.size(), 0);

    const rbtest::Outcome failed = failureOf([&] { drive.setDrive(QStringLiteral("Z: [なし]")); });
    QCOMPARE(failed.number, int(rb::Failure::DeviceUnavailable));
    QCOMPARE(failed.description, QStringLiteral("ドライブ「Z: [なし]」は使用できません"));
    QCOMPARE(drive.Drive(), start);

    for (int i = 0; i < drive.count(); ++i)
      QCOMPARE(DriveFolders::RootOfDriveName(drive.itemText(i)), drive.itemData(i).toString());
    QCOMPARE(DriveFolders::RootOfDriveName(m_home.path()), QString());  // a path is no drive name
  }

  // Change is the user's: a drive set by code says it changed and raises nothing.
  void driveChangeRaisedByTheUserOnly() {
    DriveListBox drive;
    if (drive.count() < 2) QSKIP("only one volume is mounted");
    QSignalSpy changes(&drive, &DriveListBox::Change);
    const int other = drive.currentIndex() == 0 ? 1 : 0;
    QStringList seen;
    connect(&drive, &DriveListBox::Change, &drive, [&] { seen << drive.Drive(); });
    QVERIFY(drive.setDrive(drive.itemText(other)));
    QCOMPARE(drive.Drive(), drive.itemText(other));
    QVERIFY(seen.isEmpty());
    // The user's choice by keyboard.
    drive.show();
    QVERIFY(QTest::qWaitForWindowExposed(&drive));
    QTest::keyClick(&drive, other == 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(seen, QStringList{drive.itemText(1 - other)});
    QCOMPARE(drive.currentIndex(), 1 - other);
  }

  // Start-up reads the remembered folders early, on a thread of its own. What the lists
  // show is the folder as it is when they list it: a change made after the early reading
  // is never hidden by it.
  void earlyReadingNeverHidesALaterChange_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing changed") << QString();
    QTest::newRow("a file added after the early reading") << QStringLiteral("add");
    QTest::newRow("a file removed after the early reading") << QStringLiteral("remove");
    QTest::newRow("a subfolder added after the early reading") << QStringLiteral("folder");
  }

  void earlyReadingNeverHidesALaterChange() {
    QFETCH(QString, change);
    TestDir dir;
    dir.write(QStringLiteral("a.jpg"));
    dir.write(QStringLiteral("b.jpg"));
    const int threads = rbtest::ThreadCount();
    rb::FolderSnapshot::Prefetch(dir.path());
    // The early reading is done once its thread has gone.
    if (threads >= 0) QTRY_COMPARE(rbtest::ThreadCount(), threads);
    if (change == QLatin1String("add")) dir.write(QStringLiteral("c.jpg"));
    if (change == QLatin1String("remove")) QVERIFY(QFile::remove(dir.file(QStringLiteral("b.jpg"))));
    if (change == QLatin1String("folder")) dir.mkdir(QStringLiteral("sub"));

    rb::FileListModel files(rb::FileListModel::Selection::Extended);
    files.setPattern(QStringLiteral("*.jpg"));
    files.setPath(dir.path());
    FolderTreeModel folders;
    folders.setPath(dir.path());
    QStringList expected{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    if (change == QLatin1String("add")) expected << QStringLiteral("c.jpg");
    if (change == QLatin1String("remove")) expected.removeOne(QStringLiteral("b.jpg"));
    QCOMPARE(rbtest::ListedNames(files), expected);
    QCOMPARE(ListedPaths(folders).contains(dir.file(QStringLiteral("sub"))),
             change == QLatin1String("folder"));
  }
};

RBTEST_MAIN(TestFolderLists)
#include "test_folderlists.moc"
