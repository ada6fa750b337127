// The Unix rename that never replaces, both ways it runs: with the file system's
// RENAME_NOREPLACE, and without it (the way taken on network shares and FUSE, which
// this disk never asks for). Real files; the folder is read back whole after each case.
#include "FolderTree.h"
#include "RenameCases.h"
#include "platform/ClaimRecord_unix.h"
#include "platform/FileSystem.h"
#include "platform/FileSystem_unix.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>
#include <csignal>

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

namespace {

const char kClaimAndDie[] = "--claim-and-die";

// Run in a process of its own: claims each name given as a rename without the no-replace
// flag would (record first, then the empty file) and dies before any rename, as a kill
// between the two steps leaves things.
int claimAndDie(int argc, char **argv) {
  for (int i = 2; i < argc; ++i) {
    auto *claim = new rb::platform::ClaimRecord::Claim(argv[i]);  // never crossed out
    Q_UNUSED(claim);
    const int fd = ::open(argv[i], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  ::raise(SIGKILL);
  return 1;
}

}  // namespace

// What a run killed between claiming a name and moving its file there leaves, and what
// the next start removes of it: only empty files made when their claim was recorded.
class TestClaimsLeftByAKill : public QObject {
  Q_OBJECT

 private slots:
  void nextStartRemovesOnlyTheEmptyClaims() {
    QTemporaryDir dir, data;
    QVERIFY(dir.isValid() && data.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const auto restore = qScopeGuard([] { qunsetenv("XDG_DATA_HOME"); });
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
    const timeval longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    QCOMPARE(::utimes(QFile::encodeName(aged).constData(), longAgo), 0);
    QFile(unclaimed).open(QIODevice::WriteOnly);

    QCOMPARE(rb::platform::removeLeftClaims(), QStringList{claimed});
    QVERIFY(!QFile::exists(claimed));
    for (const QString &f : {filled, aged, unclaimed}) QVERIFY2(QFile::exists(f), qPrintable(f));
    QCOMPARE(rb::platform::removeLeftClaims(), QStringList());  // the record is spent
  }

  // A claim that its rename filled, or that a failed rename took back, is crossed out.
  void aFinishedClaimIsNotRemoved() {
    QTemporaryDir dir, data;
    QVERIFY(dir.isValid() && data.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const auto restore = qScopeGuard([] { qunsetenv("XDG_DATA_HOME"); });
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
};

int main(int argc, char **argv) {
  if (argc >= 2 && qstrcmp(argv[1], kClaimAndDie) == 0) return claimAndDie(argc, argv);
  QCoreApplication app(argc, argv);
  int status = 0;
  {
    TestPlatformRename test;
    status |= QTest::qExec(&test, argc, argv);
  }
  {
    TestClaimsLeftByAKill test;
    status |= QTest::qExec(&test, argc, argv);
  }
  return status;
}
#include "test_platform_rename.moc"
