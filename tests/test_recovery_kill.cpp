// The real program killed (SIGKILL) at set points of a rename of a few thousand files, an
// undo or a recovery, then started again and answered as a user would: the start asks
// about the run cut short, and every file's content is afterwards under the name that
// answer gives it, and under no other. Each start is the real window in a process of its
// own (tests/rename_probe.cpp), killed right after its Nth rename.
#include "RunModel.h"
#include "StoredSettings.h"
#include "toolkit/Question.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

using rbtest::TestDir;

namespace {

constexpr int Files = 2000;

using rbtest::S;

using rbtest::finalName;
using rbtest::Folder;
using rbtest::oldName;

// The folder of one case, its files' contents, and the names a run gives them.
struct Collection : rbtest::RunModel {
  TestDir dir;
  QTemporaryDir state;  // the case's own journals

  explicit Collection(bool directRun) : RunModel{Files, directRun, {}} {
    for (int i = 0; i < Files; ++i) {
      const QByteArray content = rbtest::uniqueContent(i, 64);
      dir.write(oldName(i), content);
      sums.push_back(rbtest::Checksum(content));
    }
  }

  // One start of the program: "rename", "undo" or "start" (only the start's recovery);
  // the answers by question kind; killed after `killAfter` renames (0: never).
  QString start(const QString &what, const QMap<QString, QString> &answers, int killAfter) const {
    QStringList args{dir.path()};
    if (what == QLatin1String("undo")) args << S("--undo");
    if (what == QLatin1String("start")) args << S("--start-only");
    if (direct) args << S("--select") << S("third");
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
      args << S("--answer") << it.key() + S("=") + it.value();
    if (killAfter > 0) args << S("--kill-after") << QString::number(killAfter);
    return rbtest::startProbe(args, state.path(), killAfter > 0);
  }

  QStringList records() const {
    return QDir(state.path() + S("/Renbanker")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
};

// Names each content is under; checks one content, one name.
void verifyFolder(const TestDir &dir, const Folder &expected) {
  const Folder actual = dir.checksums();
  if (actual != expected) QFAIL(qPrintable(rbtest::differences(actual, expected)));
}

const QString Recovery = QStringLiteral("recovery");

// The numbering menu's choices as an exit stores them ("setting/KEY"), read by the starts
// that follow; forgotten when the guard goes.
auto StoreChoices(const QMap<QString, QString> &choices) {
  for (auto it = choices.cbegin(); it != choices.cend(); ++it)
    rbtest::Store(S("setting/") + it.key(), it.value());
  return qScopeGuard([] { rbtest::ClearStore(); });
}

}  // namespace

class TestRecoveryKill : public QObject {
  Q_OBJECT

 private slots:
  // Killed at several points of a two-phase run (every file selected) and of a direct one,
  // then started with each answer; and with the folder changed meanwhile.
  void killedRun_data() {
    QTest::addColumn<bool>("direct");
    QTest::addColumn<double>("killAt");      // how far the run got, of its renames
    QTest::addColumn<QString>("meanwhile");  // "change", "remove" the first file; "take" the
                                             // last file's final name
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("after");   // "final", "old", "killed": the folder as it was left
    QTest::addColumn<QString>("counts");  // in the question: old, temporary, final names
    const QString go = rb::Captions::Continue, back = rb::Captions::Undo, leave = rb::Captions::Leave;
    struct Point {
      const char *name;
      bool direct;
      double at;
      const char *counts;
    };
    // 2000 files: two-phase, 4000 renames; direct, 667 files.
    const Point points[] = {
        {"phase 1", false, 0.25, "変換前の名前 1000 個、一時的な名前 1000 個、変換後の名前 0 個"},
        {"between the phases", false, 0.5, "変換前の名前 0 個、一時的な名前 2000 個、変換後の名前 0 個"},
        {"phase 2", false, 0.75, "変換前の名前 0 個、一時的な名前 1000 個、変換後の名前 1000 個"},
        {"after the last rename", false, 1.0, "変換前の名前 0 個、一時的な名前 0 個、変換後の名前 2000 個"},
        {"a direct run", true, 0.5, "変換前の名前 334 個、一時的な名前 0 個、変換後の名前 333 個"},
    };
    for (const Point &p : points) {
      for (const auto &[answer, after] :
           {std::pair{go, S("final")}, std::pair{back, S("old")}, std::pair{leave, S("killed")}})
        QTest::newRow(qPrintable(S("%1, %2").arg(QString::fromUtf8(p.name), answer)))
            << p.direct << p.at << QString() << answer << after << QString::fromUtf8(p.counts);
    }
    QTest::newRow("phase 2, a file changed since, finished")
        << false << 0.75 << "change" << go << "final" << S("変換後の名前 999 個、見つからないもの 1 個");
    QTest::newRow("phase 2, a file removed since, taken back")
        << false << 0.75 << "remove" << back << "old" << S("見つからないもの 1 個");
    QTest::newRow("phase 1, a final name taken since, finished")
        << false << 0.25 << "take" << go << "final" << S("変換前の名前 1000 個");
    QTest::newRow("a direct run, a file changed since, taken back")
        << true << 0.5 << "change" << back << "old" << S("見つからないもの 1 個");
  }

  void killedRun() {
    QFETCH(bool, direct);
    QFETCH(double, killAt);
    QFETCH(QString, meanwhile);
    QFETCH(QString, answer);
    QFETCH(QString, after);
    QFETCH(QString, counts);
    Collection c(direct);
    const int done = int(c.steps() * killAt);
    const QString first = c.start(S("rename"), {}, done);
    QVERIFY2(first.contains(S("listed %1").arg(Files)), qPrintable(first));
    const Folder killed = c.after(done);
    verifyFolder(c.dir, killed);

    // What changed meanwhile stays as it is: named, never replaced or moved.
    const std::vector<int> files = c.renamed();
    Folder expected = after == QLatin1String("final") ? c.withFinalNames()
                      : after == QLatin1String("old") ? c.withOldNames()
                                                      : killed;
    const QString changedAt = killed.key(c.sums[size_t(files.front())]);
    QString named;
    if (meanwhile == QLatin1String("change") || meanwhile == QLatin1String("remove")) {
      expected.remove(expected.key(c.sums[size_t(files.front())]));
      if (meanwhile == QLatin1String("change")) {
        const QByteArray content = "edited since";
        c.dir.write(changedAt, content);
        expected.insert(changedAt, rbtest::Checksum(content));
      } else {
        QVERIFY(QFile::remove(c.dir.file(changedAt)));
      }
      named = oldName(files.front());
    } else if (meanwhile == QLatin1String("take")) {
      const int last = files.back();
      const QString taken = finalName(int(files.size()));
      const QByteArray content = "another program's";
      c.dir.write(taken, content);
      expected.remove(taken);
      expected.insert(killed.key(c.sums[size_t(last)]), c.sums[size_t(last)]);
      expected.insert(taken, rbtest::Checksum(content));
      named = oldName(last);
    }

    const QString second = c.start(S("start"), {{Recovery, answer}}, 0);
    verifyFolder(c.dir, expected);
    QVERIFY2(
        second.contains(S("question|recovery|")) && second.contains(c.dir.path()) && second.contains(counts),
        qPrintable(second.left(2000)));
    QVERIFY2(second.contains(S("|") + answer + S("\n")), qPrintable(second.left(2000)));
    const QString told = second.section(S("message|"), 1);
    QVERIFY2(told.contains(answer == rb::Captions::Leave     ? S("記録を消しました")
                           : after == QLatin1String("final") ? S("変換後の名前にしました")
                                                             : S("変換前の名前にしました")),
             qPrintable(told));
    if (!named.isEmpty()) QVERIFY2(told.contains(S("「%1」：").arg(named)), qPrintable(told));
    // A run finished is kept for undo; one taken back or left is forgotten (unless files
    // could not be taken back).
    QCOMPARE(c.records().size(),
             answer == rb::Captions::Continue || (after == QLatin1String("old") && !named.isEmpty()) ? 1 : 0);
    // Asked once: the next start has nothing to ask.
    const QString third = c.start(S("start"), {}, 0);
    QVERIFY2(!third.contains(S("question|")) && !third.contains(S("message|")), qPrintable(third.left(2000)));
  }

  // A run numbered by the dates taken, each picture with its RAW and XMP files, killed
  // part-way and recovered at the next start: finished, every companion is under its
  // picture's new name; taken back, every file is under its own again.
  void killedRunWithCompanions_data() {
    QTest::addColumn<int>("killAfter");  // of 36 renames: 18 files to temporary names, then on
    QTest::addColumn<QString>("answer");
    for (const auto &[at, where] :
         {std::pair{5, "phase 1"}, std::pair{18, "between the phases"}, std::pair{25, "phase 2"}})
      for (const QString &answer : {rb::Captions::Continue, rb::Captions::Undo})
        QTest::newRow(qPrintable(S("%1, %2").arg(QString::fromUtf8(where), answer))) << at << answer;
  }

  void killedRunWithCompanions() {
    QFETCH(int, killAfter);
    QFETCH(QString, answer);
    constexpr int Pictures = 6;
    TestDir dir;
    QTemporaryDir state;
    // Taken in the order opposite to their names: IMG_5 first. No EXIF: their modified times.
    Folder before, after;
    const QDateTime taken(QDate(2024, 5, 1), QTime(12, 0));
    for (int i = 0; i < Pictures; ++i)
      for (const char *extension : {".jpg", ".CR2", ".xmp"}) {
        const QString name = S("IMG_%1").arg(i) + S(extension);
        const QByteArray content =
            name.toUtf8() + ' ' + QByteArray::number(QRandomGenerator::global()->generate64());
        QFile f(dir.write(name, content));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(taken.addSecs(-3600 * i), QFileDevice::FileModificationTime));
        const QByteArray sum = rbtest::Checksum(content);
        before.insert(name, sum);
        after.insert(finalName(Pictures - i).chopped(4) + S(extension), sum);
      }
    const auto forget = StoreChoices({{S("Order"), S("taken")}, {S("Companions"), S("1")}});
    rbtest::startProbe({dir.path(), S("--kill-after"), QString::number(killAfter)}, state.path(), true);
    QVERIFY(dir.checksums() != before && dir.checksums() != after);
    const QString out = rbtest::startProbe(
        {dir.path(), S("--start-only"), S("--answer"), Recovery + S("=") + answer}, state.path(), false);
    QVERIFY2(out.contains(S("question|recovery|")), qPrintable(out.left(2000)));
    verifyFolder(dir, answer == rb::Captions::Continue ? after : before);
  }

  // A run numbered per day with the date in its names, killed part-way and recovered at the
  // next start: finished, each day is numbered from 1 again under its date; taken back,
  // every file is under its own name again.
  void killedPerDayRun_data() {
    QTest::addColumn<int>("killAfter");  // of 60 renames: 30 files to temporary names, then on
    QTest::addColumn<QString>("answer");
    for (const auto &[at, where] :
         {std::pair{10, "phase 1"}, std::pair{30, "between the phases"}, std::pair{47, "phase 2"}})
      for (const QString &answer : {rb::Captions::Continue, rb::Captions::Undo})
        QTest::newRow(qPrintable(S("%1, %2").arg(QString::fromUtf8(where), answer))) << at << answer;
  }

  void killedPerDayRun() {
    QFETCH(int, killAfter);
    QFETCH(QString, answer);
    constexpr int Pictures = 30, Days = 3;
    TestDir dir;
    QTemporaryDir state;
    // Named in the order opposite to their dates; no EXIF: their modified times, ten a day.
    Folder before, after;
    for (int i = 0; i < Pictures; ++i) {
      const int k = Pictures - 1 - i;  // its place in the order of the dates
      const QDateTime taken(QDate(2024, 5, 1 + k / (Pictures / Days)), QTime(9, 0).addSecs(60 * (k % 10)));
      const QString name = S("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
      const QByteArray content =
          name.toUtf8() + ' ' + QByteArray::number(QRandomGenerator::global()->generate64());
      QFile f(dir.write(name, content));
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(taken, QFileDevice::FileModificationTime));
      const QByteArray sum = rbtest::Checksum(content);
      before.insert(name, sum);
      after.insert(taken.toString(S("yyyyMMdd_")) + S("%1.jpg").arg(k % 10 + 1, 5, 10, QLatin1Char('0')),
                   sum);
    }
    const auto forget =
        StoreChoices({{S("Order"), S("taken")}, {S("DateFields"), S("1")}, {S("NumberPerDay"), S("1")}});
    const QStringList head{S("--head"), S("{YYYY}{MM}{DD}_")};
    rbtest::startProbe(QStringList{dir.path(), S("--kill-after"), QString::number(killAfter)} + head,
                       state.path(), true);
    QVERIFY(dir.checksums() != before && dir.checksums() != after);
    const QString out = rbtest::startProbe(
        {dir.path(), S("--start-only"), S("--answer"), Recovery + S("=") + answer}, state.path(), false);
    QVERIFY2(out.contains(S("question|recovery|")), qPrintable(out.left(2000)));
    verifyFolder(dir, answer == rb::Captions::Continue ? after : before);
    // Finished, the run is kept for undo, and taken back by it.
    if (answer != rb::Captions::Continue) return;
    rbtest::startProbe({dir.path(), S("--undo"), S("--answer"), S("undo=") + rb::Captions::Yes}, state.path(),
                       false);
    verifyFolder(dir, before);
  }

  // A journal cut short or overwritten is refused with a message and never acted on: the
  // folder stays as the kill left it, the record is set aside.
  void damagedJournal_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("garbage") << "garbage";
  }

  void damagedJournal() {
    QFETCH(QString, damage);
    Collection c(false);
    const int done = c.steps() * 3 / 4;
    c.start(S("rename"), {}, done);
    const QStringList records = c.records();
    QCOMPARE(records.size(), 1);
    QFile record(c.state.path() + S("/Renbanker/") + records.first());
    if (damage == QLatin1String("truncated")) {
      QVERIFY(record.resize(record.size() / 2));
    } else {
      QVERIFY(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
      for (int i = 0; i < 1000; ++i)
        record.write(QByteArray::number(QRandomGenerator::global()->generate64()));
      record.close();
    }

    const QString out = c.start(S("start"), {{Recovery, rb::Captions::Continue}}, 0);
    verifyFolder(c.dir, c.after(done));
    QVERIFY2(!out.contains(S("question|")) && out.contains(S("message|")) &&
                 out.contains(S("読めないため")) && out.contains(records.first()),
             qPrintable(out));
    QCOMPARE(c.records(), QStringList{records.first() + S(".damaged")});
    const QString again = c.start(S("start"), {}, 0);
    QVERIFY2(!again.contains(S("question|")) && !again.contains(S("message|")), qPrintable(again));
  }

  // A kill during a recovery or an undo is recovered in turn.
  void killedRecovery_data() {
    QTest::addColumn<QString>("first");   // "rename" killed in phase 2, or "undo" of a whole run
    QTest::addColumn<QString>("second");  // what the second start answers, killed after 300 renames
    QTest::addColumn<QString>("third");   // and the third
    QTest::addColumn<QString>("after");
    const QString go = rb::Captions::Continue, back = rb::Captions::Undo;
    QTest::newRow("finishing killed, finished") << "rename" << go << go << "final";
    QTest::newRow("finishing killed, taken back") << "rename" << go << back << "old";
    QTest::newRow("taking back killed, finished") << "rename" << back << go << "old";
    QTest::newRow("taking back killed, taken back") << "rename" << back << back << "final";
    QTest::newRow("undo killed, finished") << "undo" << QString() << go << "old";
    QTest::newRow("undo killed, taken back") << "undo" << QString() << back << "final";
  }

  void killedRecovery() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);
    QFETCH(QString, after);
    Collection c(false);
    if (first == QLatin1String("rename")) {
      c.start(S("rename"), {}, c.steps() * 3 / 4);
      c.start(S("start"), {{Recovery, second}}, 300);
    } else {
      c.start(S("rename"), {}, 0);
      verifyFolder(c.dir, c.withFinalNames());
      c.start(S("undo"), {{S("undo"), rb::Captions::Yes}}, 300);
    }
    const QString out = c.start(S("start"), {{Recovery, third}}, 0);
    QVERIFY2(out.contains(S("question|recovery|")), qPrintable(out.left(2000)));
    verifyFolder(c.dir, after == QLatin1String("final") ? c.withFinalNames() : c.withOldNames());
    // Brought to their new names, the run can be undone once more.
    QCOMPARE(c.records().size(), after == QLatin1String("final") ? 1 : 0);
  }
};

RBTEST_MAIN(TestRecoveryKill)
#include "test_recovery_kill.moc"
