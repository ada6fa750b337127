// The program killed (SIGKILL) in the middle of renumbering a whole folder: every file's
// content must still be there exactly once, under its old name, its temporary name or
// its final name, and under no other. The run is the real window's, in its own process.
#include "RunModel.h"

#include <QProcess>

using rbtest::TestDir;

namespace {

constexpr int FileCount = 3000;

using rbtest::oldName;
using rbtest::temporaryName;

}  // namespace

class TestRenameKill : public QObject {
  Q_OBJECT

 private slots:
  void killedMidRun_data() {
    QTest::addColumn<QString>("killWhen");  // a name part that shows the run has got there
    QTest::newRow("moving to temporary names") << QStringLiteral("z0temp");
    QTest::newRow("moving to final names") << QStringLiteral("photo");
  }

  void killedMidRun() {
    QFETCH(QString, killWhen);
    bool caughtMidRun = false;
    // The run lasts a fraction of a second; a try that misses it is made again.
    for (int attempt = 0; attempt < 5 && !caughtMidRun; ++attempt) {
      TestDir dir;
      QMap<QString, QByteArray> contentOf;  // each name a file may carry -> its content's checksum
      QHash<QByteArray, int> fileOf;
      for (int i = 0; i < FileCount; ++i) {
        const QByteArray content = rbtest::uniqueContent(i, 128);
        dir.write(oldName(i), content);
        const QByteArray s = rbtest::Checksum(content);
        for (const QString &name : {oldName(i), temporaryName(i), rbtest::finalName(i + 1)})
          contentOf.insert(name, s);
        fileOf.insert(s, i);
      }

      // Each try keeps its journal to itself: the next start would ask about it.
      const QTemporaryDir state;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
      QProcess probe;
      probe.setProcessEnvironment(env);
      probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      probe.start(QStringLiteral(RENAME_PROBE_EXE), {dir.path()});
      QVERIFY2(probe.waitForStarted(), qPrintable(probe.errorString()));
      QDir folder(dir.path());
      bool killed = false;
      QElapsedTimer limit;
      limit.start();
      while (probe.state() != QProcess::NotRunning && limit.elapsed() < 60000) {
        folder.refresh();
        const QStringList names = folder.entryList(QDir::Files);
        if (std::any_of(names.cbegin(), names.cend(),
                        [&](const QString &n) { return n.contains(killWhen); })) {
          probe.kill();
          killed = true;
          break;
        }
        probe.waitForFinished(0);
      }
      // Seen to end in the loop already, or waited for now.
      QVERIFY(probe.state() == QProcess::NotRunning || probe.waitForFinished(30000));
      const QString output = QString::fromUtf8(probe.readAllStandardOutput());
      QVERIFY2(!output.contains(QStringLiteral("message|")), qPrintable(output));

      // Every content once, each under a name it may carry.
      const QMap<QString, QByteArray> now = dir.checksums();
      QCOMPARE(now.size(), FileCount);
      QSet<int> seen;
      int finals = 0;
      for (auto it = now.cbegin(); it != now.cend(); ++it) {
        QVERIFY2(contentOf.contains(it.key()), qPrintable(QStringLiteral("unexpected name ") + it.key()));
        QVERIFY2(contentOf.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(" holds another file")));
        seen.insert(fileOf.value(it.value()));
        finals += it.key().startsWith(QLatin1String("photo")) ? 1 : 0;
      }
      QCOMPARE(seen.size(), FileCount);
      const int temporaries = int(std::count_if(now.keyBegin(), now.keyEnd(), [](const QString &n) {
        return n.contains(QLatin1String("z0temp"));
      }));
      qInfo("try %d: killed %s with %d old, %d temporary and %d final names", attempt + 1,
            killed ? "yes" : "no", FileCount - temporaries - finals, temporaries, finals);
      caughtMidRun = killed && probe.exitStatus() == QProcess::CrashExit && finals < FileCount &&
                     !output.contains(QStringLiteral("done"));
    }
    QVERIFY2(caughtMidRun, "the run always ended before the kill");
  }
};

RBTEST_MAIN(TestRenameKill)
#include "test_rename_kill.moc"
