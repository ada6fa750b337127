// What a power loss leaves, on a file system that makes a file's data durable only with
// its own flush and a folder's names only with the folder's (btrfs' log tree, some
// network file systems), with a commit of its own at any moment between: the real
// program's file calls, written down as it makes them (tests/call_log.cpp, loaded with
// LD_PRELOAD into the real window in a process of its own, tests/rename_probe.cpp), are
// played through that model. Whenever the journal says a run ended, or forgets it, the
// names of the run's folder must already be durable: a power loss right after leaves the
// folder as the journal says. The state folder, made at the first run, is durable in its
// parent before the first record in it counts.
#include "TestSupport.h"
#include "toolkit/Question.h"

#include <QFileInfo>
#include <QProcess>

using rbtest::S;

namespace {

constexpr int Files = 30;

QString parentOf(const QString &path) { return path.section(QLatin1Char('/'), 0, -2); }

// The calls of one start, played through the model.
struct Played {
  QStringList faults;      // where a power loss would leave the journal and the names apart
  int runFolderNames = 0;  // names changed in the run's folder
  int journalMarks = 0;    // ends written and records removed
  int stateFoldersMade = 0;
};

// `log`: the lines call_log wrote; `folder`: the run's; `state`: the state folder.
Played play(const QStringList &log, const QString &folder, const QString &state) {
  Played p;
  QHash<QString, int> unflushed;  // folder -> names changed in it since its last flush
  QStringList made;               // folders made, not yet flushed into their parents
  auto changed = [&](const QString &path) {
    ++unflushed[parentOf(path)];
    if (parentOf(path) == folder) ++p.runFolderNames;
  };
  for (const QString &line : log) {
    const QStringList f = line.split(QLatin1Char(' '));
    const QString &op = f[0], &path = f.value(1);
    if (op == QLatin1String("rename") || op == QLatin1String("link")) {
      if (op == QLatin1String("rename")) changed(path);
      changed(f.value(2));
    } else if (op == QLatin1String("unlink")) {
      changed(path);
    } else if (op == QLatin1String("mkdir")) {
      changed(path);
      if (state.startsWith(path)) {
        made << path;
        ++p.stateFoldersMade;
      }
    } else if (op == QLatin1String("fsync")) {
      unflushed[path] = 0;
      made.removeIf([&](const QString &m) { return parentOf(m) == path; });
    }
    const bool record = parentOf(path) == state && path.endsWith(QLatin1String(".journal"));
    // A record counts once its folder is flushed after the rename that put it in place.
    if (op == QLatin1String("fsync") && path == state && !made.isEmpty())
      p.faults << S("a record counts in %1, which its parent does not hold yet: %2")
                      .arg(state, made.join(S(", ")));
    // An end is durable with the record's flush; a record forgotten, with its folder's.
    const bool marks =
        (op == QLatin1String("fdatasync") && record) || (op == QLatin1String("unlink") && record);
    if (!marks) continue;
    ++p.journalMarks;
    if (unflushed.value(folder) > 0)
      p.faults
          << S("%1 with %2 names of %3 not yet durable").arg(line).arg(unflushed.value(folder)).arg(folder);
  }
  return p;
}

}  // namespace

class TestFlushOrder : public QObject {
  Q_OBJECT

 private slots:
  void powerCut_data() {
    QTest::addColumn<QStringList>("starts");  // the program's starts, in turn (see start())
    QTest::newRow("a renumbering in place") << QStringList{S("rename")};
    QTest::newRow("a direct rename") << QStringList{S("rename third")};
    QTest::newRow("an undo, its record forgotten") << QStringList{S("rename"), S("undo")};
    QTest::newRow("a killed run finished") << QStringList{S("kill"), S("start ") + rb::Captions::Continue};
    QTest::newRow("a killed run taken back") << QStringList{S("kill"), S("start ") + rb::Captions::Undo};
  }

  void powerCut() {
    QFETCH(QStringList, starts);
    rbtest::TestDir dir;
    for (int i = 0; i < Files; ++i) dir.write(S("IMG_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    QTemporaryDir home;
    // The state folder and the one above it made by the first run.
    const QString stateHome = QFileInfo(home.path()).canonicalFilePath() + S("/state");
    const QString state = stateHome + S("/Renbanker");
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    int marks = 0, names = 0;
    for (const QString &start : starts) {
      const QString log = home.path() + S("/calls.log");
      QFile::remove(log);
      QStringList args{folder};
      const bool kill = start == QLatin1String("kill");
      if (kill) args << S("--kill-after") << QString::number(Files * 3 / 2);
      if (start == QLatin1String("rename third")) args << S("--select") << S("third");
      if (start == QLatin1String("undo"))
        args << S("--undo") << S("--answer") << S("undo=") + rb::Captions::Yes;
      if (start.startsWith(QLatin1String("start ")))
        args << S("--start-only") << S("--answer") << S("recovery=") + start.mid(6);
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(S("XDG_STATE_HOME"), stateHome);
      env.insert(S("LD_PRELOAD"), S(CALL_LOG_LIB));
      env.insert(S("RB_CALL_LOG"), log);
      QProcess probe;
      probe.setProcessEnvironment(env);
      probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      probe.start(S(RENAME_PROBE_EXE), args);
      QVERIFY(probe.waitForFinished(120000));
      const QString out = QString::fromUtf8(probe.readAllStandardOutput());
      QVERIFY2((probe.exitStatus() == QProcess::CrashExit) == kill, qPrintable(out));
      QFile file(log);
      QVERIFY2(file.open(QIODevice::ReadOnly), "the calls were not written down: is LD_PRELOAD honoured?");
      const Played p =
          play(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), folder, state);
      QVERIFY2(p.faults.isEmpty(), qPrintable(start + S(": ") + p.faults.join(QLatin1Char('\n'))));
      if (start == starts.first()) QCOMPARE(p.stateFoldersMade, 2);
      marks += p.journalMarks;
      names += p.runFolderNames;
    }
    // Not a model of nothing: the runs renamed and the journal marked them.
    QVERIFY(names >= Files / 3);
    QVERIFY(marks >= 1);
  }
};

RBTEST_MAIN(TestFlushOrder)
#include "test_flushorder.moc"
