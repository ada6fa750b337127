// One instance per user, with real processes: the real program holds the lock, a second
// start is refused with the warning, and a crashed instance does not block the next.
#include "TestSupport.h"
#include "platform/InstanceLock.h"

#include <QProcess>

#include <sys/stat.h>

class TestInstance : public QObject {
  Q_OBJECT

  static QString probe() {
    QProcess p;
    p.start(QStringLiteral(INSTANCE_PROBE_EXE), {});
    if (!p.waitForFinished(30000)) return QStringLiteral("timeout");
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // Whether some process holds the program's instance lock, read from the kernel's lock
  // table, so the test can wait for the program without racing it for the lock. Both
  // layers hold it as a flock on the file the layer names.
  static bool lockHeld() {
    const QByteArray lockFile =
        QFile::encodeName(rb::platform::InstanceLock(QStringLiteral("renbanker")).path());
    struct stat st;
    if (::stat(lockFile.constData(), &st) != 0) return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino)) + ' ';
    for (const QByteArray &line : locks.readAll().split('\n'))
      if (line.contains("FLOCK") && line.contains(inode)) return true;
    return false;
  }

 private slots:
  void secondStartIsRefusedAndCrashedOneDoesNotBlock() {
    QProcess program;
    program.start(QStringLiteral(RENBANKER_EXE), {});
    QVERIFY(program.waitForStarted());

    if (!QFile::exists(QStringLiteral("/proc/locks"))) QSKIP("no kernel lock table to wait on");
    QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 30000);

    // Once the real program is up, every further start is refused with the warning.
    QString out = probe();
    QVERIFY2(out.contains(QStringLiteral("refused")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("message|すでにRenbankerは起動されています。|warning|\n")),
             qPrintable(out));
    QVERIFY(!out.contains(QStringLiteral("started")));
    QCOMPARE(program.state(), QProcess::Running);  // the running instance is not touched

    program.kill();  // a crash: no chance to clean up
    QVERIFY(program.waitForFinished());
    out = probe();
    QVERIFY2(out.contains(QStringLiteral("started")), qPrintable(out));
    QVERIFY(!out.contains(QStringLiteral("message|")));
  }
};

RBTEST_MAIN(TestInstance)
#include "test_instance.moc"
