// Folders as real collections hold them, and what must never happen in them: acting on
// the wrong files, crashing, hanging, or reporting a failure as success. Every case runs
// on a real folder (a temporary one, or a FAT or exFAT volume mounted through FUSE) and
// checks the whole folder afterwards: each content, by checksum, under the name it must
// carry. Cases that need a mount skip, saying why, where the machine cannot mount.
#include "FileTree.h"
#include "MainWindowFixture.h"
#include "PlatformLayer.h"
#include "ShownLog.h"
#include "TestVolume.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "rename/FrmHenkancyu.h"
#include "toolkit/MessageDialog.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

using rbtest::TestVolume;

Q_DECLARE_METATYPE(rbtest::TestVolume::Kind)

namespace {

// "name=content" files in `folder`.
void writeFiles(const QString &folder, const QStringList &lines) {
  for (const QString &line : lines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    QFile f(folder + QLatin1Char('/') + line.left(eq));
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot make a test file");
    f.write(line.mid(eq + 1).toUtf8());
  }
}

// The folder's files as "name=content", sorted (the contents are short texts).
QStringList readFiles(const QString &folder) {
  QStringList lines;
  const QDir d(folder);
  for (const QString &name : d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    QFile f(d.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read back a test file");
    lines << name + QLatin1Char('=') + QString::fromUtf8(f.readAll());
  }
  return lines;
}

QString kindName(TestVolume::Kind kind) {
  return kind == TestVolume::Fat ? QStringLiteral("FAT") : QStringLiteral("exFAT");
}

// Where a case's folder lies: a temporary folder on the disk, or a FAT or exFAT volume.
struct Place {
  std::unique_ptr<rbtest::TestDir> dir;
  std::unique_ptr<TestVolume> volume;
  QString root;
  QString skip;  // why the place cannot be had here

  explicit Place(const QString &kind) {
    if (kind == QLatin1String("disk")) {
      dir = std::make_unique<rbtest::TestDir>();
      root = dir->path();
      return;
    }
    volume = std::make_unique<TestVolume>(kind == QLatin1String("fat") ? TestVolume::Fat : TestVolume::ExFat,
                                          4096);
    if (!volume->ok()) skip = volume->reason();
    root = volume->path();
  }
};

}  // namespace

class TestHostile : public QObject {
  Q_OBJECT

 private slots:
  // ---- a folder held open on FAT and exFAT volumes (FUSE: no RENAME_NOREPLACE, no links,
  // names that differ only in case are one name) ----

  void volumeRename_data() {
    QTest::addColumn<TestVolume::Kind>("kind");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<rb::platform::FileError>("error");
    QTest::addColumn<QStringList>("after");
    for (const TestVolume::Kind kind : {TestVolume::Fat, TestVolume::ExFat}) {
      const QByteArray on = " on " + kindName(kind).toLatin1();
      auto row = [&](const char *name) -> QTestData & { return QTest::newRow(name + on) << kind; };
      row("renames") << QStringList{QStringLiteral("a.jpg=A")} << QStringLiteral("a.jpg")
                     << QStringLiteral("b.jpg") << rb::platform::FileError::None
                     << QStringList{QStringLiteral("b.jpg=A")};
      row("never replaces") << QStringList{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")}
                            << QStringLiteral("a.jpg") << QStringLiteral("b.jpg")
                            << rb::platform::FileError::AlreadyExists
                            << QStringList{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")};
      row("never replaces a name taken in another case")
          << QStringList{QStringLiteral("a.jpg=A"), QStringLiteral("B.JPG=B")} << QStringLiteral("a.jpg")
          << QStringLiteral("b.jpg") << rb::platform::FileError::AlreadyExists
          << QStringList{QStringLiteral("B.JPG=B"), QStringLiteral("a.jpg=A")};
      row("case-only change") << QStringList{QStringLiteral("IMG_0001.JPG=P"), QStringLiteral("x.jpg=X")}
                              << QStringLiteral("IMG_0001.JPG") << QStringLiteral("img_0001.jpg")
                              << rb::platform::FileError::None
                              << QStringList{QStringLiteral("img_0001.jpg=P"), QStringLiteral("x.jpg=X")};
      row("missing source leaves no claim")
          << QStringList{QStringLiteral("b.jpg=B")} << QStringLiteral("a.jpg") << QStringLiteral("c.jpg")
          << rb::platform::FileError::NotFound << QStringList{QStringLiteral("b.jpg=B")};
    }
  }

  void volumeRename() {
    QFETCH(TestVolume::Kind, kind);
    QFETCH(QStringList, before);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(rb::platform::FileError, error);
    QFETCH(QStringList, after);
    TestVolume volume(kind, kind == TestVolume::Fat ? 2048 : 4096);
    if (!volume.ok()) QSKIP(qPrintable(volume.reason()));
    writeFiles(volume.path(), before);
    rb::platform::FolderHandle folder;
    QVERIFY(folder.open(volume.path()).ok());
    // Qt alone does not tell an exFAT volume through FUSE from others.
    const rb::platform::NameRules rules = folder.nameRules();
    if (!rbtest::PortableLayer() || kind == TestVolume::Fat) {
      QCOMPARE(rules.kind,
               kind == TestVolume::Fat ? rb::platform::VolumeKind::Fat : rb::platform::VolumeKind::ExFat);
      QVERIFY(rules.lengthInUtf16);
      QVERIFY(rules.refusedCharacters.contains(QLatin1Char('?')));
    }
    QVERIFY(rules.caseInsensitive);

    const rb::platform::FileResult r = folder.renameNoReplace(from.toUtf8(), to.toUtf8());
    QVERIFY2(r.error == error,
             qPrintable(QStringLiteral("error %1: %2").arg(int(r.error)).arg(r.systemMessage)));
    QCOMPARE(readFiles(volume.path()), after);  // nothing replaced, no claim or name aside left
  }

  // ---- rename runs in hostile folders, through the real window ----

  void renameRun_data() {
    QTest::addColumn<QString>("place");       // "disk", "fat", "exfat"
    QTest::addColumn<QStringList>("before");  // FileTree lines
    QTest::addColumn<QString>("folder");      // the right pane's folder, relative ("" the root)
    QTest::addColumn<QString>("select");      // "all", or names joined by ","
    QTest::addColumn<QStringList>("row");     // head, start, digits
    QTest::addColumn<QString>("during");      // done at the second yield: "replace", "remove"
    QTest::addColumn<QString>("answer");      // to the temporary-names question
    QTest::addColumn<QStringList>("after");   // the whole tree afterwards
    QTest::addColumn<QStringList>("shown");   // what was shown, in order
    auto L = [](std::initializer_list<const char *> items) {
      QStringList l;
      for (const char *i : items) l << QString::fromUtf8(i);
      return l;
    };
    const QStringList p1{QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("1")};
    const QString all = QStringLiteral("all"), none;
    const QStringList abc = L({"a.jpg=A", "b.jpg=B", "c.jpg=C"});

    // 1: a folder whose name ends in a backslash, beside one that does not.
    QTest::newRow("1: pics\\ beside pics")
        << "disk"
        << L({"pics/", "pics/a.jpg=A", "pics/b.jpg=B", "pics\\/", "pics\\/c.jpg=C", "pics\\/d.jpg=D"})
        << "pics\\" << all << p1 << none << none
        << L({"pics/", "pics/a.jpg=A", "pics/b.jpg=B", "pics\\/", "pics\\/p1.jpg=C", "pics\\/p2.jpg=D"})
        << QStringList();
    // 3: an entry that cannot be examined is left out and told once; the run succeeds.
    QTest::newRow("3: a link that leads round in a circle")
        << "disk" << L({"a.jpg=A", "b.jpg=B", "loop.jpg->loop2.jpg", "loop2.jpg->loop.jpg"}) << none << all
        << p1 << none << none << L({"loop.jpg->loop2.jpg", "loop2.jpg->loop.jpg", "p1.jpg=A", "p2.jpg=B"})
        << L({"loop.jpg&loop2.jpg&循環"});
    // 5: what the plan can know is refused before the first rename, naming the file.
    QTest::newRow("5: digit count 252, names too long")
        << "disk" << abc << none << all << L({"p", "1", "252"}) << none << none << abc
        << L({"a.jpg&長すぎ&一つも変更していません"});
    const QString longName = QString(250, QLatin1Char('x')) + QStringLiteral(".jpg");
    QTest::newRow("5: a temporary name too long")
        << "disk" << QStringList{QStringLiteral("a.jpg=A"), longName + QStringLiteral("=L")} << none << all
        << p1 << none << none << QStringList{QStringLiteral("a.jpg=A"), longName + QStringLiteral("=L")}
        << QStringList{longName.left(40) + QStringLiteral("&長すぎ")};
    QTest::newRow("5: a.jpg and a.JPG, one temporary name")
        << "disk" << L({"a.jpg=A", "a.JPG=B"}) << none << all << p1 << none << none
        << L({"a.JPG=B", "a.jpg=A"}) << L({"a.jpg&a.JPG&az0temp.jpg"});
    for (const char *place : {"fat", "exfat"}) {
      const QByteArray on = QByteArray(" on ") + place;
      QTest::newRow(("5: a character the volume refuses" + on).constData())
          << place << abc << none << all << L({"a:b", "1", "1"}) << none << none << abc << L({"a.jpg&「:」"});
      // 7: a case-only change, alone and in a renumbering.
      QTest::newRow(("7: IMG_0001.JPG to img_0001.jpg" + on).constData())
          << place << L({"IMG_0001.JPG=A", "IMG_0002.JPG=B"}) << none << "IMG_0001.JPG"
          << L({"img_", "1", "4"}) << none << none << L({"IMG_0002.JPG=B", "img_0001.jpg=A"})
          << QStringList();
      QTest::newRow(("7: renumbered in place, letter case changed" + on).constData())
          << place << L({"IMG_0001.JPG=A", "IMG_0002.JPG=B"}) << none << all << L({"img_", "1", "4"}) << none
          << none << L({"img_0001.jpg=A", "img_0002.jpg=B"}) << QStringList();
    }
    // 5: a name only the file system refuses stops the run as it always did, naming the file.
    QTest::newRow("5: fusefat refuses a name that is not ASCII")
        << "fat" << abc << none << "a.jpg,b.jpg" << L({"写真", "1", "1"}) << none << none << abc
        << L({"a.jpg&写真1.jpg"});
    QTest::newRow("exFAT takes it") << "exfat" << abc << none << "a.jpg,b.jpg" << L({"写真", "1", "1"})
                                    << none << none << L({"c.jpg=C", "写真1.jpg=A", "写真2.jpg=B"})
                                    << QStringList();
    // 8: a head that would hide the files.
    QTest::newRow("8: a head beginning with a dot") << "disk" << abc << none << all << L({".x", "1", "1"})
                                                    << none << none << abc << L({"a.jpg&隠しファイル"});
    // 9: the folder replaced or gone while the run yields: the renames go on in the folder
    // the run planned for, the other folder is untouched, and the run ends with a message
    // instead of its closing steps.
    const QStringList pics = L({"pics/", "pics/a.jpg=A", "pics/b.jpg=B", "pics/c.jpg=C"});
    QTest::newRow("9: folder replaced by another")
        << "disk" << pics << "pics"
        << "a.jpg,c.jpg" << p1 << "replace" << none
        << L({"pics/", "pics/z.jpg=Z", "planned/", "planned/b.jpg=B", "planned/p1.jpg=A", "planned/p2.jpg=C"})
        << L({"pics&置き換え&2 件"});
    QTest::newRow("9: folder moved away")
        << "disk" << pics << "pics"
        << "a.jpg,c.jpg" << p1 << "remove" << none
        << L({"planned/", "planned/b.jpg=B", "planned/p1.jpg=A", "planned/p2.jpg=C"})
        << L({"pics&移動または削除&2 件"});
    // 6: files that carry temporary names are named before the run, which goes on only
    // if the user says so.
    QTest::newRow("6: temporary names left, the user stops")
        << "disk" << L({"az0temp.jpg=A", "b.jpg=B"}) << none << all << p1 << none << "いいえ(&N)"
        << L({"az0temp.jpg=A", "b.jpg=B"}) << L({"?temporaryNames&az0temp.jpg"});
    QTest::newRow("6: temporary names left, one of them in the way")
        << "disk" << L({"a.jpg=A", "b.jpg=B", "bz0temp.jpg=T"}) << none << all << p1 << none << "はい(&Y)"
        << L({"a.jpg=A", "b.jpg=B", "bz0temp.jpg=T"})
        << L({"?temporaryNames&bz0temp.jpg", "b.jpg&bz0temp.jpg&一つも変更していません"});
    QTest::newRow("6: temporary names left, the user goes on")
        << "disk" << L({"az0temp.jpg=A", "b.jpg=B"}) << none << all << p1 << none << "はい(&Y)"
        << L({"p1.jpg=A", "p2.jpg=B"}) << L({"?temporaryNames&az0temp.jpg"});
  }

  void renameRun() {
    QFETCH(QString, place);
    QFETCH(QStringList, before);
    QFETCH(QString, folder);
    QFETCH(QString, select);
    QFETCH(QStringList, row);
    QFETCH(QString, during);
    QFETCH(QString, answer);
    QFETCH(QStringList, after);
    QFETCH(QStringList, shown);
    rbtest::ClearStoredFolders();
    Place where(place);
    if (!where.skip.isEmpty()) QSKIP(qPrintable(where.skip));
    const rbtest::FileTree tree(where.root);
    QVERIFY(tree.make(before));
    rbtest::LoadedWindow win;
    auto &w = win.w;
    if (!answer.isEmpty()) win.messages.answerNext(QStringLiteral("temporaryNames"), answer);
    w.SetRightFolder(tree.path(folder));
    win.selectInFile2(select);
    win.numbering(row[0], row[1], row[2]);
    // Before the second file's rename, where the run may yield, the folder goes from under
    // the run: moved aside, and for "replace" another folder made at its path.
    bool swapped = false;
    if (!during.isEmpty())
      win.runs.beforeNumbering = [&](const rb::rename::RenameStep &step) {
        if (swapped || step.number < 2) return;
        swapped = true;
        QVERIFY(QDir().rename(tree.path(folder), tree.path(QStringLiteral("planned"))));
        if (during == QLatin1String("replace"))
          QVERIFY(tree.make({folder + QLatin1Char('/'), folder + QStringLiteral("/z.jpg=Z")}));
      };

    QTest::mouseClick(w.CmdRename, Qt::LeftButton);

    // The portable layer holds the folder by its path: once the path leads elsewhere, it
    // renames nothing more there.
    if (rbtest::PortableLayer() && !during.isEmpty()) {
      after.replaceInStrings(QStringLiteral("planned/p2.jpg=C"), QStringLiteral("planned/c.jpg=C"));
      after.sort();
      shown.replaceInStrings(QStringLiteral("2 件"), QStringLiteral("1 件"));
    }
    QCOMPARE(tree.read(), after);
    rbtest::VerifyShown(win.messages, shown);
    QVERIFY2(win.messages.faults().isEmpty(), qPrintable(win.messages.faults().join(QLatin1Char('\n'))));
    // A run that ended well closes its notice and lists the new names.
    if (shown.isEmpty() || shown.first().startsWith(QLatin1Char('?'))) {
      QVERIFY(!w.FrmHenkancyu.window());
      QStringList listed;
      for (int i = 0; i < w.Files2.ListCount(); ++i) listed << w.Files2.List(i);
      for (const QString &name : listed)
        QVERIFY2(QFileInfo::exists(tree.path(folder) + QLatin1Char('/') + name), qPrintable(name));
    }
  }

  // 5: a run of 33,000 files passes 32767: refused before the first rename, so no file
  // is left under a temporary name.
  void numberPast32767InALongRun() {
    constexpr int Files = 33000;
    rbtest::TestDir dir;
    for (int i = 0; i < Files; ++i) dir.write(QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    const QMap<QString, QByteArray> before = dir.checksums();
    rbtest::ClearStoredFolders();
    rbtest::LoadedWindow win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    QCOMPARE(w.Files2.ListCount(), Files);
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(w.File2, &selectAll);
    w.TextFileHead->setText(QStringLiteral("p"));
    w.TextKetasu->setText(QStringLiteral("5"));
    win.messages.clear();
    QTest::mouseClick(w.CmdRename, Qt::LeftButton);
    QCOMPARE(dir.checksums(), before);  // every file under its own name, with its own content
    rbtest::VerifyShown(win.messages, {QStringLiteral("IMG_32767.jpg&32767&一つも変更していません")});
  }

  // 12: a name that is not valid text (an old camera's Shift_JIS name) is reached by its
  // bytes: its size shows, and a rename gives it its new name.
  void nameThatIsNotTextIsReachedByItsBytes() {
    RBTEST_NEEDS_UNDECODABLE_NAMES();
    rbtest::TestDir dir;
    const QByteArray sjis("\x8e\xca\x90\x5e.JPG");  // 写真.JPG in Shift_JIS
    const QByteArray native = QFile::encodeName(dir.path()) + '/' + sjis;
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    const QByteArray picture(3 * 1024 + 10, 'p');
    QCOMPARE(::write(fd, picture.constData(), size_t(picture.size())), ssize_t(picture.size()));
    ::close(fd);
    const auto removeRaw = qScopeGuard([&] { ::unlink(native.constData()); });  // Qt cannot name it
    dir.write(QStringLiteral("b.jpg"), QByteArray(2048, 'b'));
    rbtest::ClearStoredFolders();
    rbtest::LoadedWindow win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    QCOMPARE(w.Files2.ListCount(), 2);
    const int shiftJis = w.Files2.IsFaithfulName(0) ? 1 : 0;
    win.clickInFile2(shiftJis);
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("3KB"));
    win.clickInFile2(1 - shiftJis);
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("5KB"));
    w.TextFileHead->setText(QStringLiteral("写真"));
    w.TextKetasu->setText(QStringLiteral("2"));
    QTest::mouseClick(w.CmdRename, Qt::LeftButton);
    QCOMPARE(win.messages.texts(), QStringList());
    QVERIFY(!QFile::exists(QFile::decodeName(native)) && ::access(native.constData(), F_OK) != 0);
    // Numbered in the list's order; the new names are valid text.
    const QString first = QStringLiteral("写真0%1.jpg").arg(shiftJis + 1),
                  second = QStringLiteral("写真0%1.jpg").arg(2 - shiftJis);
    QCOMPARE(dir.names(), QStringList({QStringLiteral("写真01.jpg"), QStringLiteral("写真02.jpg")}));
    QCOMPARE(rbtest::checksumOf(dir.file(first)),
             QCryptographicHash::hash(picture, QCryptographicHash::Sha1));
    QCOMPARE(rbtest::checksumOf(dir.file(second)),
             QCryptographicHash::hash(QByteArray(2048, 'b'), QCryptographicHash::Sha1));
  }

  // 6: the real program killed while it moves files to temporary names, then started
  // again and run again on the same folder: no content lost; an empty name it had claimed
  // (exFAT) removed at the start; the temporary names named in a question, and the run,
  // answered no, renames nothing.
  void killedRunThenRunAgain_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("files");
    QTest::newRow("on the disk") << "disk" << 3000;
    QTest::newRow("on exFAT, names claimed first") << "exfat" << 300;
  }

  void killedRunThenRunAgain() {
    QFETCH(QString, place);
    QFETCH(int, files);
    auto finalName = [](int i) { return QStringLiteral("photo%1.jpg").arg(i + 1, 5, 10, QLatin1Char('0')); };
    bool sawTemporaries = false, sawClaim = false;
    // The run lasts a fraction of a second, and the kill lands where it lands: tries are
    // made until one leaves temporary names (and on exFAT, once, an empty claim).
    for (int attempt = 0; attempt < 8 && !(sawTemporaries && (sawClaim || place == QLatin1String("disk")));
         ++attempt) {
      Place where(place);
      if (!where.skip.isEmpty()) QSKIP(qPrintable(where.skip));
      const QDir folder(where.root);
      QHash<QByteArray, int> fileOf;  // content checksum -> the file's place in the list
      for (int i = 0; i < files; ++i) {
        QFile f(folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray content = "picture " + QByteArray::number(i) + ' ' +
                                   QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        f.write(content);
        fileOf.insert(QCryptographicHash::hash(content, QCryptographicHash::Sha1), i);
      }

      // Each try keeps its journals to itself.
      const QTemporaryDir state;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
      QProcess probe;
      probe.setProcessEnvironment(env);
      probe.start(QStringLiteral(RENAME_PROBE_EXE), {where.root});
      QVERIFY2(probe.waitForStarted(), qPrintable(probe.errorString()));
      QElapsedTimer limit;
      limit.start();
      bool killed = false;
      while (probe.state() != QProcess::NotRunning && limit.elapsed() < 60000 && !killed) {
        const QStringList names = folder.entryList(QDir::Files);
        if (std::any_of(names.cbegin(), names.cend(),
                        [](const QString &n) { return n.contains(QLatin1String("z0temp")); })) {
          probe.kill();
          killed = true;
        }
        probe.waitForFinished(0);
      }
      // Seen to end in the loop already, or waited for now.
      QVERIFY(probe.state() == QProcess::NotRunning || probe.waitForFinished(30000));
      if (!killed || probe.exitStatus() != QProcess::CrashExit) continue;

      // Every content once, under a name it may carry: its own, its temporary one, its
      // final one. An empty file is a name claimed and not yet filled.
      auto check = [&](int &temporaries, int &finals, int &claims) {
        temporaries = finals = claims = 0;
        QSet<int> seen;
        for (const QString &name : QDir(where.root).entryList(QDir::Files | QDir::Hidden)) {
          const QString path = folder.filePath(name);
          if (QFileInfo(path).size() == 0) {
            ++claims;
            continue;
          }
          const int i = fileOf.value(rbtest::checksumOf(path), -1);
          QVERIFY2(i >= 0, qPrintable(QStringLiteral("unknown content in ") + name));
          const QString own = QStringLiteral("IMG_%1").arg(i, 4, 10, QLatin1Char('0'));
          QVERIFY2(name == own + QStringLiteral(".jpg") || name == own + QStringLiteral("z0temp.jpg") ||
                       name == finalName(i),
                   qPrintable(name));
          temporaries += name.contains(QLatin1String("z0temp")) ? 1 : 0;
          finals += name == finalName(i) ? 1 : 0;
          seen.insert(i);
        }
        QCOMPARE(seen.size(), files);
      };
      int temporaries = 0, finals = 0, claims = 0;
      check(temporaries, finals, claims);
      qInfo("try %d: killed with %d temporary names and %d empty claims", attempt + 1, temporaries, claims);
      sawTemporaries |= temporaries > 0;
      sawClaim |= claims > 0;

      QProcess again;
      again.setProcessEnvironment(env);
      again.start(QStringLiteral(RENAME_PROBE_EXE), {where.root});
      QVERIFY(again.waitForFinished(60000));
      const QString output = QString::fromUtf8(again.readAllStandardOutput());
      // The start asks about the run its journal knows was cut short; left as it is (the
      // Esc answer), the journal is forgotten and says so, and the run goes as without one.
      QVERIFY2(output.contains(QStringLiteral("question|recovery|")) &&
                   output.count(QStringLiteral("message|")) == 1 &&
                   output.contains(QStringLiteral("記録を消しました")),
               qPrintable(output));
      int temporariesAfter = 0, finalsAfter = 0, claimsAfter = 0;
      check(temporariesAfter, finalsAfter, claimsAfter);
      QCOMPARE(claimsAfter, 0);  // the start removed what the killed run had claimed
      if (temporaries > 0) {
        // Named in the question; answered no, the run renamed nothing.
        QVERIFY2(output.contains(QStringLiteral("question|temporaryNames|")) &&
                     output.contains(QStringLiteral("z0temp.jpg」")) &&
                     output.contains(QStringLiteral("|いいえ(&N)\n")),
                 qPrintable(output));
        QCOMPARE(temporariesAfter, temporaries);
      } else {
        // Only a claim was left: nothing to ask, the run renumbered the folder.
        QVERIFY2(!output.contains(QStringLiteral("question|temporaryNames|")), qPrintable(output));
        QCOMPARE(finalsAfter, files);
      }
    }
    QVERIFY2(sawTemporaries, "no try left temporary names");
    if (place != QLatin1String("disk") && !sawClaim)
      qInfo("no try was killed between a claim and its rename");
  }

  // 4: a mount that never answers (a network share gone away, a hung FUSE file system):
  // the program still starts and lists the drive, by the mount table alone; a size asked
  // of it comes back within its time limit, as not answered.
  void startWithAStalledMount() {
#ifndef STALLED_MOUNT_EXE
    QSKIP("libfuse3 (libfuse3-dev) is not installed, so there is no stalled file system to mount");
#else
    if (rbtest::PortableLayer())
      QSKIP("the portable layer lists volumes through Qt, which asks every mount for its size");
    if (::geteuid() != 0) QSKIP("mounting a test file system needs root");
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) QSKIP("no /dev/fuse on this machine");
    const QString mountpoint =
        QStringLiteral("/mnt/renbanker-stalled-%1").arg(QCoreApplication::applicationPid());
    QProcess probe;
    probe.start(QStringLiteral(STALLED_MOUNT_EXE),
                {mountpoint, QStringLiteral(START_PROBE_EXE), QStringLiteral("--space"), mountpoint});
    // The mount lives in a namespace of the server's own and goes with it: killed, it
    // lets go of anything still waiting on the mount.
    const auto stop = qScopeGuard([&] {
      if (probe.state() == QProcess::NotRunning) return;
      probe.kill();
      probe.waitForFinished(10000);
    });
    QVERIFY2(probe.waitForStarted(), qPrintable(probe.errorString()));
    // The probe's last word is the size it asked for. It cannot end by itself: the thread
    // that asked still waits on the mount, which only the server's end lets go.
    QString output;
    QElapsedTimer limit;
    limit.start();
    while (!output.contains(QStringLiteral("space|")) && probe.state() != QProcess::NotRunning &&
           limit.elapsed() < 30000) {
      probe.waitForReadyRead(1000);
      output += QString::fromUtf8(probe.readAllStandardOutput());
    }
    const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
    if (probe.state() == QProcess::NotRunning && probe.exitCode() == 77) QSKIP(qPrintable(errors.trimmed()));
    QVERIFY2(output.contains(QStringLiteral("space|")),
             qPrintable(QStringLiteral("the start waited on the stalled mount: ") + output + errors));
    QVERIFY2(output.contains(QStringLiteral("shown\n")), qPrintable(output + errors));
    QVERIFY2(output.contains(QStringLiteral("drive|") + mountpoint + QStringLiteral(" [")),
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("space|timed out|")), qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("message|")), qPrintable(output));
#endif
  }

  // 2: the home folder missing, unreadable, a dangling link, a file, a link in a circle:
  // the real program starts on the nearest readable folder above it and says why.
  void startWithoutAReadableHome_data() {
    QTest::addColumn<QStringList>("tree");    // under a fresh folder; "home" is the home folder
    QTest::addColumn<bool>("asSomeoneElse");  // run as a user for whom permissions count
    QTest::addColumn<QString>("cause");
    QTest::newRow("missing") << QStringList() << false << QStringLiteral("見つかりません");
    QTest::newRow("a dangling link") << QStringList{QStringLiteral("home->gone")} << false
                                     << QStringLiteral("見つかりません");
    QTest::newRow("a file") << QStringList{QStringLiteral("home=not a folder")} << false
                            << QStringLiteral("フォルダーではありません");
    // Qt alone tells a link in a circle from one that leads nowhere only in the listing.
    QTest::newRow("a link in a circle")
        << QStringList{QStringLiteral("home->home2"), QStringLiteral("home2->home")} << false
        << (rbtest::PortableLayer() ? QStringLiteral("見つかりません") : QStringLiteral("循環"));
    QTest::newRow("unreadable") << QStringList{QStringLiteral("home/"), QStringLiteral("home/a.jpg=A")}
                                << true << QStringLiteral("アクセスが拒否されました");
  }

  void startWithoutAReadableHome() {
    QFETCH(QStringList, tree);
    QFETCH(bool, asSomeoneElse);
    QFETCH(QString, cause);
    rbtest::TestDir base;
    const rbtest::FileTree files(base.path());
    QVERIFY(files.make(tree));
    const QString home = files.path(QStringLiteral("home"));
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    if (asSomeoneElse) {
      // Root reads every folder: the program runs as "nobody", with a home it may not read
      // and settings and runtime folders of its own.
      if (::geteuid() != 0) QSKIP("running the program as another user needs root");
      constexpr uid_t Nobody = 65534;
      QVERIFY(QFile::setPermissions(base.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                     QFileDevice::ExeOther));
      QVERIFY(QFile::setPermissions(home, QFileDevice::Permissions()));
      for (const char *var : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = files.path(QString::fromLatin1(var));
        QVERIFY(QDir().mkpath(dir));
        QCOMPARE(::chown(QFile::encodeName(dir).constData(), Nobody, Nobody), 0);
        env.insert(QString::fromLatin1(var), dir);
      }
      probe.setChildProcessModifier([] {
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) std::_Exit(77);
      });
    }
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(START_PROBE_EXE), {});
    QVERIFY(probe.waitForFinished(60000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    if (asSomeoneElse && probe.exitCode() == 77) QSKIP("this machine cannot run a program as nobody");
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
             qPrintable(output + QString::fromLocal8Bit(probe.readAllStandardError())));
    QVERIFY2(output.contains(QStringLiteral("folders|%1|%1\n").arg(base.path())), qPrintable(output));
    const QStringList shown =
        output.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^(message|question)\\|")));
    // The home folder's word, and for a link in a circle the word that the folder shown
    // instead holds entries it cannot list.
    QCOMPARE(shown.size(), tree.join(QString()).contains(QLatin1String("home2")) ? 2 : 1);
    const QStringList homeWord = shown.filter(QStringLiteral("ホームフォルダー"));
    QCOMPARE(homeWord.size(), 1);
    QVERIFY2(homeWord.first().contains(home) && homeWord.first().contains(cause) &&
                 homeWord.first().contains(QStringLiteral("「%1」を表示します").arg(base.path())) &&
                 homeWord.first().endsWith(QStringLiteral("|warning|")),
             qPrintable(homeWord.first()));
  }

  // 10: a stored folder path of 10 MB: refused at once as not found, and the message box
  // that says so fits on the screen.
  void storedPathBeyondThePathLimit() {
    rbtest::ClearStoredFolders();
    const QString huge = QStringLiteral("/") + QString(10 * 1024 * 1024, QLatin1Char('a'));
    rbtest::StoreFolder(QStringLiteral("Ichi2"), huge);
    rbtest::LoadedWindow win;
    rbtest::ClearStoredFolders();
    QCOMPARE(win.messages.shown.size(), 1);
    const auto &report = win.messages.shown.first();
    QCOMPARE(report.title, QStringLiteral("Error"));
    QVERIFY2(report.text.contains(QStringLiteral("見つかりません")) &&
                 report.text.contains(QStringLiteral("長すぎ")),
             qPrintable(report.text.left(300)));
    QVERIFY(report.text.size() < 1000);
    QCOMPARE(win.w.Folders2.Path(), win.w.Folders1.Path());  // the right pane kept its first folder
    rb::Question q;
    q.text = report.text;
    q.title = report.title;
    q.icon = report.icon;
    q.answers = {rb::Captions::Ok};
    rb::MessageDialog box(&win.w, q);
    box.show();
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(box.frameGeometry()));
  }

  // 11: the exit through the menu when the settings cannot be written (a read-only
  // volume): the program says which file and why, and ends.
  void exitWhenTheSettingsCannotBeWritten() {
    rbtest::TestDir settings;
    QVERIFY(QDir().mkpath(settings.file(QStringLiteral("Renbanker"))));
    const QString conf = settings.file(QStringLiteral("Renbanker/Renbanker.conf"));
    QFile before(conf);
    QVERIFY(before.open(QIODevice::WriteOnly));
    before.write("[setting]\nIchi1=/\nIchi2=/\n");
    before.close();
    TestVolume readOnly(TestVolume::ReadOnly, 0, settings.path());
    if (!readOnly.ok()) QSKIP(qPrintable(readOnly.reason()));
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), readOnly.path());
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(START_PROBE_EXE), {QStringLiteral("--exit")});
    QVERIFY(probe.waitForFinished(60000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(output.contains(QStringLiteral("ended\n")), qPrintable(output));
    const QStringList shown =
        output.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^message\\|")));
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(readOnly.file(QStringLiteral("Renbanker/Renbanker.conf"))) &&
                 shown.first().contains(QStringLiteral("読み取り専用")),
             qPrintable(shown.first()));
    QFile after(conf);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("[setting]\nIchi1=/\nIchi2=/\n"));
  }
};

RBTEST_MAIN(TestHostile)
#include "test_hostile.moc"
