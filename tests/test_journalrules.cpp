// The rename journal's rules without the window: the record as its file holds it, the store
// of records in the state folder from a run's start to its end, where the files of a
// recorded run are found again, and the moves an undo or a recovery plans for them. The
// window's tests (test_journal, test_recovery_kill) prove the same through the menus and
// the start.
#include "PrivateHomes.h"
#include "TextLists.h"
#include "platform/FolderHandle.h"
#include "platform/StateFiles.h"
#include "rename/JournalRecord.h"
#include "rename/JournalStore.h"
#include "rename/MovePlan.h"
#include "rename/RunJournal.h"
#include "toolkit/Failure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using rb::rename::JournalEnd;
using rb::rename::JournalRecord;
using rb::rename::JournalStore;

namespace {

using rbtest::L;

// A record of a run of `count` files, IMG_<i>.jpg to p<i>.jpg through IMG_<i>z0temp.jpg.
JournalRecord recordOf(int count, const QByteArray &finalStem = "p") {
  JournalRecord r;
  r.folder = "/pictures";
  for (int i = 0; i < count; ++i)
    r.entries.push_back({"IMG_" + QByteArray::number(i) + ".jpg",
                         "IMG_" + QByteArray::number(i) + "z0temp.jpg",
                         finalStem + QByteArray::number(i) + ".jpg",
                         {1, quint64(100 + i), 10, 1000 + i}});
  return r;
}

void write(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace

class TestJournalRules : public QObject {
  Q_OBJECT

  PrivateHomes m_homes;  // the state folder among them
  // The folder a run renames in, which its journal flushes before it marks the run's end.
  QTemporaryDir m_renamedIn;
  rb::platform::FolderHandle m_folder;

 private slots:
  void initTestCase() { QVERIFY(m_folder.open(m_renamedIn.path()).ok()); }
  void init() { QDir(rb::platform::stateFolder()).removeRecursively(); }

  // ---- the record ----

  // A record comes back as it was written; one cut short or damaged is refused, never read
  // as another; a run's end only counts when it is whole.
  void journalFile_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("why");
    QTest::newRow("whole, ended") << "" << true << true << "";
    QTest::newRow("the end cut off") << "cut end" << true << false << "";
    QTest::newRow("the end half written") << "half end" << true << false << "";
    QTest::newRow("the body cut short") << "cut body" << false << false << QStringLiteral("途中で切れて");
    QTest::newRow("a byte of a name changed") << "flip" << false << false << QStringLiteral("壊れて");
    QTest::newRow("garbage") << "garbage" << false << false << QStringLiteral("形をしていません");
    QTest::newRow("empty") << "empty" << false << false << QStringLiteral("空");
  }

  void journalFile() {
    QFETCH(QString, damage);
    QFETCH(bool, readable);
    QFETCH(bool, ended);
    QFETCH(QString, why);
    JournalRecord r;
    r.target = rb::rename::JournalTarget::OldNames;
    r.startedMs = 1700000000123;
    r.writtenMs = 1700000000456;
    r.folder = "/pictures/\xe6\x97\x85";
    r.folderIdentity = {7, 99};
    r.volume = rb::platform::VolumeKind::ExFat;
    r.knownBy = rb::rename::KnownBy::Content;
    for (int i = 0; i < 100; ++i)
      r.entries.push_back(
          {"IMG_" + QByteArray::number(i) + ".jpg",
           "IMG_" + QByteArray::number(i) + "z0temp.jpg",
           "p" + QByteArray::number(i) + ".jpg",
           {1, quint64(1000 + i), i * 10, 1234567890 + i, 0x9e3779b97f4a7c15ull * quint64(i + 1)}});
    r.entries[3].oldName = "\x8e\xca\x90\x5e.JPG";  // not text: kept by its bytes
    const rb::rename::JournalEnd end{true, 150, 200};
    const QByteArray body = rb::rename::EncodeJournal(r), tail = rb::rename::EncodeJournalEnd(end);
    QCOMPARE(tail.size(), rb::rename::JournalEndBytes);
    QByteArray bytes = body + tail;
    if (damage == QLatin1String("cut end")) bytes = body;
    if (damage == QLatin1String("half end")) bytes = body + tail.left(12);
    if (damage == QLatin1String("cut body")) bytes = body.left(body.size() / 2);
    if (damage == QLatin1String("flip")) bytes[body.size() - 40] = char(bytes[body.size() - 40] ^ 0x20);
    if (damage == QLatin1String("garbage")) bytes = QByteArray(4096, '\x5a');
    if (damage == QLatin1String("empty")) bytes.clear();

    QString reason;
    const std::optional<JournalRecord> back = rb::rename::DecodeJournal(bytes, reason);
    QCOMPARE(back.has_value(), readable);
    if (!readable) {
      QVERIFY2(reason.contains(why), qPrintable(reason));
      return;
    }
    QCOMPARE(int(back->target), int(r.target));
    QCOMPARE(back->startedMs, r.startedMs);
    QCOMPARE(back->writtenMs, r.writtenMs);
    QCOMPARE(back->folder, r.folder);
    QVERIFY(back->folderIdentity == r.folderIdentity);
    QCOMPARE(int(back->volume), int(r.volume));
    QCOMPARE(int(back->knownBy), int(r.knownBy));
    QCOMPARE(back->entries.size(), r.entries.size());
    for (size_t i = 0; i < r.entries.size(); ++i) {
      QCOMPARE(back->entries[i].oldName, r.entries[i].oldName);
      QCOMPARE(back->entries[i].temporaryName, r.entries[i].temporaryName);
      QCOMPARE(back->entries[i].finalName, r.entries[i].finalName);
      QVERIFY(back->entries[i].identity == r.entries[i].identity);
    }
    QCOMPARE(back->end.has_value(), ended);
    if (ended) QVERIFY(*back->end == end);
    const std::optional<rb::rename::JournalSummary> summary = rb::rename::DecodeJournalSummary(
        bytes.left(rb::rename::JournalHeadBytes), bytes.right(rb::rename::JournalEndBytes), bytes.size());
    QVERIFY(summary);
    QCOMPARE(summary->writtenMs, r.writtenMs);
    QCOMPARE(summary->end.has_value(), ended);
  }

  // A record of the first form (before files had a head digest), as that program wrote it,
  // still reads: its files known by number, its end whole.
  void firstFormStillReads() {
    const QByteArray bytes = QByteArray::fromHex(
        "52424a524e4c3031ce000000b6176b50010000007b68e5cf8b010000c869e5cf8b01000007000000000000006300000000"
        "0000000e0000002f70696374757265732f747269700200000009000000494d475f312e6a70670f000000494d475f317a30"
        "74656d702e6a70670600000070312e6a70670100000000000000e9030000000000000a00000000000000d2029649000000"
        "0009000000494d475f322e6a70670f000000494d475f327a3074656d702e6a70670600000070322e6a7067010000000000"
        "0000ea030000000000001400000000000000d30296490000000052424a454e443031000000000400000004000000000000"
        "000000000000f1f11f");
    QString why;
    const std::optional<JournalRecord> r = rb::rename::DecodeJournal(bytes, why);
    QVERIFY2(r, qPrintable(why));
    QCOMPARE(r->folder, QByteArray("/pictures/trip"));
    QCOMPARE(int(r->knownBy), int(rb::rename::KnownBy::Number));
    QCOMPARE(r->entries.size(), size_t(2));
    QCOMPARE(r->entries[1].oldName, QByteArray("IMG_2.jpg"));
    QCOMPARE(r->entries[1].finalName, QByteArray("p2.jpg"));
    QVERIFY(r->entries[1].identity == (rb::rename::FileIdentity{1, 1002, 20, 1234567891, 0}));
    QVERIFY(r->end && *r->end == (rb::rename::JournalEnd{false, 4, 4}));
    const std::optional<rb::rename::JournalSummary> summary = rb::rename::DecodeJournalSummary(
        bytes.left(rb::rename::JournalHeadBytes), bytes.right(rb::rename::JournalEndBytes), bytes.size());
    QVERIFY(summary && summary->end);
    // Written again (an undo rewrites it), it takes the second form.
    QVERIFY(rb::rename::EncodeJournal(*r).startsWith("RBJRNL02"));
  }

  // ---- the store ----

  // From the record written before the first rename to the run's end: under way until it
  // ends (what the next start asks about), then the run an undo takes back first.
  void aRunFromItsStartToItsEnd() {
    JournalRecord record = recordOf(3);
    rb::rename::RunJournal journal(record, m_folder);
    QVERIFY(QFile::exists(journal.path()));
    QCOMPARE(QFileInfo(journal.path()).path(), rb::platform::stateFolder());
    std::vector<JournalStore::Listed> open = JournalStore::Unfinished();
    QCOMPARE(open.size(), size_t(1));
    QCOMPARE(open.front().path, journal.path());
    QVERIFY(!JournalStore::LastUndoable());
    QString why;
    const std::optional<JournalRecord> back = JournalStore::Read(journal.path(), why);
    QVERIFY2(back, qPrintable(why));
    QCOMPARE(back->entries.size(), size_t(3));
    QCOMPARE(back->entries[2].finalName, QByteArray("p2.jpg"));
    QVERIFY(!back->end);

    journal.Done({false, 6, 6});
    QVERIFY(JournalStore::Unfinished().empty());
    const std::optional<JournalStore::Listed> last = JournalStore::LastUndoable();
    QVERIFY(last);
    QCOMPARE(last->path, journal.path());
    QVERIFY(last->summary.end && *last->summary.end == (JournalEnd{false, 6, 6}));
  }

  // What a run ends with decides what is kept: a run that changed no name leaves nothing,
  // a stopped one is kept as stopped (its failure goes on), an undo's record is no run to
  // undo.
  void whatARunLeaves_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("undoable");
    QTest::newRow("done") << "done" << 1 << true;
    QTest::newRow("done, no name changed") << "unchanged" << 0 << false;
    QTest::newRow("stopped") << "stopped" << 1 << true;
    QTest::newRow("an undo, ended") << "undo" << 1 << false;
    QTest::newRow("forgotten") << "forget" << 0 << false;
  }

  void whatARunLeaves() {
    QFETCH(QString, how);
    QFETCH(int, kept);
    QFETCH(bool, undoable);
    JournalRecord record = recordOf(2, how == QLatin1String("unchanged") ? "IMG_" : "p");
    if (how == QLatin1String("undo")) record.target = rb::rename::JournalTarget::OldNames;
    rb::rename::RunJournal journal(record, m_folder);
    if (how == QLatin1String("stopped")) {
      const rb::Failure stop(rb::Failure::FileAlreadyExists, QStringLiteral("止まりました"));
      try {
        journal.Stopped({true, 1, 4}, stop);
        QFAIL("the failure goes on");
      } catch (const rb::Failure &f) {
        QCOMPARE(f.description(), stop.description());
      }
    } else if (how == QLatin1String("undo")) {
      journal.Ended({false, 2, 2});
    } else if (how == QLatin1String("forget")) {
      journal.Forget();
    } else {
      journal.Done({false, 2, 2});
    }
    QCOMPARE(JournalStore::List().size(), size_t(kept));
    QVERIFY(JournalStore::Unfinished().empty());
    QCOMPARE(bool(JournalStore::LastUndoable()), undoable);
  }

  // The newest 20 runs that ended are kept for undo, the older ones forgotten; the newest
  // is undone first.
  void theLastTwentyRuns() {
    QStringList paths;
    for (int run = 0; run < JournalStore::KeptRuns + 5; ++run) {
      JournalRecord record = recordOf(1);
      rb::rename::RunJournal journal(record, m_folder);
      journal.Done({false, 2, 2});
      paths << journal.path();
    }
    const std::vector<JournalStore::Listed> listed = JournalStore::List();
    QStringList kept;
    for (const JournalStore::Listed &l : listed) kept << l.path;
    QCOMPARE(kept, paths.mid(5));
    QCOMPARE(JournalStore::LastUndoable()->path, paths.back());
  }

  // Where no record can be written the run must not start: the failure names the record
  // and the cause.
  void noRecordWhereTheStateFolderCannotBe() {
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("state"));
    write(file, "not a folder");
    const QByteArray old = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(file));
    const auto back = qScopeGuard([&] { qputenv("XDG_STATE_HOME", old); });
    JournalRecord record = recordOf(1);
    try {
      rb::rename::RunJournal journal(record, m_folder);
      QFAIL("a run without its record");
    } catch (const rb::Failure &f) {
      QVERIFY2(f.description().contains(QStringLiteral("変換の記録「") + file), qPrintable(f.description()));
      QVERIFY2(f.description().contains(QStringLiteral("名前は一つも変更していません")),
               qPrintable(f.description()));
    }
  }

  // A record that cannot even be summarised is told apart, and set aside is no longer
  // acted on; what a write cut short leaves is no record and goes.
  void damagedAndInterruptedRecords() {
    QDir().mkpath(rb::platform::stateFolder());
    const QString damaged = rb::platform::stateFolder() + QStringLiteral("/run-damaged.journal");
    // What the layer's durable write leaves when it is cut short.
    QString cut;
    for (const QString &name :
         {QStringLiteral(".run-cut.journal.tmp"), QStringLiteral("run-cut.journal.a1B2c3")})
      if (rb::platform::isInterruptedWrite(name)) cut = rb::platform::stateFolder() + QLatin1Char('/') + name;
    QVERIFY(!cut.isEmpty());
    write(damaged, QByteArray(100, 'x'));
    write(cut, rb::rename::EncodeJournal(recordOf(1)));
    JournalRecord good = recordOf(1);
    rb::rename::RunJournal journal(good, m_folder);
    std::vector<QString> bad;
    const std::vector<JournalStore::Listed> open = JournalStore::Unfinished(&bad);
    QCOMPARE(open.size(), size_t(1));
    QCOMPARE(open.front().path, journal.path());
    QCOMPARE(bad, std::vector<QString>{damaged});
    QVERIFY(!QFile::exists(cut));
    const QString aside = JournalStore::SetAside(damaged);
    QVERIFY(aside != damaged && QFile::exists(aside) && !QFile::exists(damaged));
    bad.clear();
    JournalStore::List(&bad);
    QVERIFY(bad.empty());
    journal.Forget();
  }

  // ---- where the files are ----

  // Each file of a record is found under whichever of its names it is, by what it is: a
  // file changed or renamed by hand since is no longer it.
  void locateFiles_data() {
    QTest::addColumn<QString>("where");  // what became of the file after it was recorded
    QTest::addColumn<int>("found");
    QTest::newRow("still under its old name") << "old" << int(rb::rename::NameKind::Old);
    QTest::newRow("at its temporary name") << "temporary" << int(rb::rename::NameKind::Temporary);
    QTest::newRow("at its new name") << "final" << int(rb::rename::NameKind::Final);
    QTest::newRow("renamed by hand") << "elsewhere" << int(rb::rename::NameKind::Missing);
    QTest::newRow("another file under its new name") << "replaced" << int(rb::rename::NameKind::Missing);
    QTest::newRow("changed") << "changed" << int(rb::rename::NameKind::Missing);
    QTest::newRow("gone") << "gone" << int(rb::rename::NameKind::Missing);
  }

  void locateFiles() {
    QFETCH(QString, where);
    QFETCH(int, found);
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("a.jpg"));
    write(old, "a picture");
    {
      // Made long ago, so a file made now is another even where the layer knows no inodes.
      QFile made(old);
      QVERIFY(made.open(QIODevice::ReadWrite));
      QVERIFY(made.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000), QFileDevice::FileModificationTime));
    }
    rb::platform::FolderHandle folder;
    QVERIFY(folder.open(dir.path()).ok());
    rb::platform::EntryFacts facts;
    QVERIFY(folder.stat("a.jpg", facts).ok());
    JournalRecord record;
    record.folder = QFile::encodeName(dir.path());
    record.entries.push_back({"a.jpg", "az0temp.jpg", "p1.jpg", rb::rename::IdentityOf(facts)});
    const auto moveTo = [&](const char *name) {
      QVERIFY(QFile::rename(old, dir.filePath(QString::fromLatin1(name))));
    };
    if (where == QLatin1String("temporary")) moveTo("az0temp.jpg");
    if (where == QLatin1String("final")) moveTo("p1.jpg");
    if (where == QLatin1String("elsewhere")) moveTo("mine.jpg");
    if (where == QLatin1String("gone")) QVERIFY(QFile::remove(old));
    if (where == QLatin1String("replaced")) {
      QVERIFY(QFile::remove(old));
      write(dir.filePath(QStringLiteral("p1.jpg")), "a picture");
    }
    if (where == QLatin1String("changed")) write(old, "another picture");
    const std::vector<rb::rename::NameKind> at = rb::rename::LocateFiles(record, folder);
    QCOMPARE(at.size(), size_t(1));
    QCOMPARE(int(at.front()), found);
  }

  // ---- the moves of an undo or a recovery ----

  // "from>to~temporary" for each file of the run (no "~": too short to have one); the
  // folder holds the files' names and `entries` ("name/" a folder). The steps come out in
  // order, those aside first; the files left where they are with why.
  void moves_data() {
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("fat");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("left");  // "index: a part of why"
    QTest::newRow("one file back") << L({"p1.jpg>a.jpg~p1z0temp.jpg"}) << QStringList() << false
                                   << L({"p1.jpg>a.jpg"}) << QStringList();
    QTest::newRow("two names crossing")
        << L({"a.jpg>b.jpg~at.jpg", "b.jpg>a.jpg~bt.jpg"}) << QStringList() << false
        << L({"a.jpg>at.jpg", "b.jpg>bt.jpg", "at.jpg>b.jpg", "bt.jpg>a.jpg"}) << QStringList();
    // Whatever the order, a file whose name another takes steps aside first.
    QTest::newRow("a shift: the file whose name is taken steps aside")
        << L({"2.jpg>1.jpg~2t.jpg", "3.jpg>2.jpg~3t.jpg"}) << QStringList() << false
        << L({"2.jpg>2t.jpg", "2t.jpg>1.jpg", "3.jpg>2.jpg"}) << QStringList();
    QTest::newRow("a shift the other way")
        << L({"1.jpg>2.jpg~1t.jpg", "2.jpg>3.jpg~2t.jpg"}) << QStringList() << false
        << L({"2.jpg>2t.jpg", "1.jpg>2.jpg", "2t.jpg>3.jpg"}) << QStringList();
    QTest::newRow("an entry keeps the name")
        << L({"p1.jpg>a.jpg~p1t.jpg", "p2.jpg>b.jpg~p2t.jpg"}) << L({"a.jpg/"}) << false
        << L({"p2.jpg>b.jpg"}) << L({"0: 「a.jpg」という名前のファイルかフォルダーがすでにあります"});
    QTest::newRow("two files to one name: the first goes back")
        << L({"p1.jpg>a.jpg~p1t.jpg", "p2.jpg>a.jpg~p2t.jpg"}) << QStringList() << false
        << L({"p1.jpg>a.jpg"}) << L({"1: 「a.jpg」という名前には「p1.jpg」が先に戻ります"});
    // 2.jpg cannot go back to 3.jpg, so 1.jpg cannot go back to 2.jpg either.
    QTest::newRow("a file left where it is keeps its name from another")
        << L({"1.jpg>2.jpg~1t.jpg", "2.jpg>3.jpg~2t.jpg"}) << L({"3.jpg"}) << false << QStringList()
        << L({"1: 「3.jpg」という名前のファイルかフォルダーがすでにあります",
              "0: 「2.jpg」という名前の「2.jpg」がそのまま残ります"});
    QTest::newRow("too short to step aside")
        << L({"ab>b.jpg", "b.jpg>ab~bt.jpg"}) << QStringList() << false << QStringList()
        << L({"0: 「ab」は名前が短すぎるため、一時的な名前を作れません",
              "1: 「b.jpg」の新しい名前「ab」は、同じ変換で名前を変える「ab」の今の名前と重なるため"});
    QTest::newRow("FAT: a name kept in other case")
        << L({"p1.jpg>a.jpg~p1t.jpg"}) << L({"A.JPG"}) << true << QStringList()
        << L({"0: 「a.jpg」という名前のファイルかフォルダーがすでにあります"});
    QTest::newRow("FAT: a file back to its name in other case")
        << L({"IMG.JPG>img.jpg~IMGt.JPG"}) << QStringList() << true << L({"IMG.JPG>img.jpg"})
        << QStringList();
  }

  void moves() {
    QFETCH(QStringList, moves);
    QFETCH(QStringList, entries);
    QFETCH(bool, fat);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, left);
    rb::rename::MoveRequest r;
    if (fat) r.rules = rb::platform::fatFamilyRules(rb::platform::VolumeKind::Fat);
    for (const QString &m : moves) {
      const QStringList names = m.split(QRegularExpression(QStringLiteral("[>~]")));
      r.moves.push_back(
          {names[0].toUtf8(), names[1].toUtf8(), names.size() > 2 ? names[2].toUtf8() : QByteArray()});
      r.entries.push_back({names[0].toUtf8(), false});
    }
    for (const QString &e : entries)
      r.entries.push_back(
          {e.endsWith(QLatin1Char('/')) ? e.chopped(1).toUtf8() : e.toUtf8(), e.endsWith(QLatin1Char('/'))});
    const rb::rename::MovePlan plan = rb::rename::PlanMoves(r);
    QStringList got;
    for (const rb::rename::RenameStep &s : plan.steps) {
      got << QString::fromUtf8(s.nativeFrom + '>' + s.nativeTo);
      QCOMPARE(s.showsNotice, false);
    }
    QCOMPARE(got, steps);
    QStringList why;
    for (const rb::rename::Refusal &s : plan.skipped)
      why << QStringLiteral("%1: %2").arg(s.listIndex).arg(s.reason);
    QCOMPARE(why.size(), left.size());
    for (qsizetype i = 0; i < left.size(); ++i) QVERIFY2(why[i].startsWith(left[i]), qPrintable(why[i]));
  }

  // Past the 50th file moved the notice is shown, as in a run.
  void movesPastTheFiftiethShowTheNotice() {
    rb::rename::MoveRequest r;
    for (int i = 0; i < 60; ++i) {
      const QByteArray from = "p" + QByteArray::number(i) + ".jpg";
      r.moves.push_back(
          {from, "IMG_" + QByteArray::number(i) + ".jpg", "p" + QByteArray::number(i) + "t.jpg"});
      r.entries.push_back({from, false});
    }
    const rb::rename::MovePlan plan = rb::rename::PlanMoves(r);
    QCOMPARE(plan.steps.size(), size_t(60));
    for (size_t i = 0; i < plan.steps.size(); ++i) QCOMPARE(plan.steps[i].showsNotice, i >= 50);
  }
};

QTEST_GUILESS_MAIN(TestJournalRules)
#include "test_journalrules.moc"
