// The close box as the desktop uses it: the real program on an X server of the test's own
// (Xvfb with Qt's xcb platform, not the offscreen one), its windows closed by another X
// client with the message every window manager sends (WM_PROTOCOLS / WM_DELETE_WINDOW).
// The main window must end the program every time, storing nothing; each other window
// with a close box must close as its own close button or cancel would.
#include "ExifJpeg.h"
#include "XDesktop.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

using rbtest::XDesktop;

// A home of its own for one start: the settings store, the runtime folder (so each start
// is the only instance), the trash and the journal.
struct Home {
  QTemporaryDir root;
  QString path(const QString &sub) const { return root.path() + QLatin1Char('/') + sub; }
  QString settingsFile() const { return path(QStringLiteral("config/Renbanker/Renbanker.conf")); }

  QProcessEnvironment environment(const XDesktop &x) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), root.path());
    for (const auto &[var, sub] : {std::pair{"XDG_CONFIG_HOME", "config"},
                                   {"XDG_RUNTIME_DIR", "runtime"},
                                   {"XDG_DATA_HOME", "data"},
                                   {"XDG_CACHE_HOME", "cache"},
                                   {"XDG_STATE_HOME", "state"}}) {
      QDir().mkpath(path(QLatin1String(sub)));
      env.insert(QLatin1String(var), path(QLatin1String(sub)));
    }
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return env;
  }

  // The two remembered folders, as an exit through 終了 stored them.
  void remember(const QString &left, const QString &right) const {
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile f(settingsFile());
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the settings");
    f.write(QStringLiteral("[setting]\nIchi1=%1\nIchi2=%2\n").arg(left, right).toUtf8());
  }
};

// Every file under `folder` (relative name → checksum), and every folder.
QMap<QString, QByteArray> contentsOf(const QString &folder) {
  QMap<QString, QByteArray> all;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QDir(folder).relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      all.insert(name + QLatin1Char('/'), QByteArray());
      continue;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read back a file");
    all.insert(name, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
  }
  return all;
}

QByteArray readAll(const QString &file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits (polling) until `done` holds or `ms` have passed; true if it held.
template <class Done>
bool waitUntil(Done done, int ms) {
  const QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(5);
  }
  return true;
}

enum class Moment { AtOnce, AfterFirstPaint, AfterASecond };

}  // namespace

Q_DECLARE_METATYPE(Moment)

class TestCloseBox : public QObject {
  Q_OBJECT

  std::unique_ptr<XDesktop> m_x;

  // The program's main window as the X server sees it (mapped, taking the close message).
  quint32 mainWindowOf(QProcess &program) {
    QList<quint32> windows;
    waitUntil(
        [&] {
          windows = m_x->windowsOf(program.processId());
          return !windows.isEmpty() || program.state() == QProcess::NotRunning;
        },
        30000);
    return windows.isEmpty() ? 0 : windows.first();
  }

 private slots:
  void initTestCase() {
    m_x = std::make_unique<XDesktop>();
    if (!m_x->ok()) QSKIP(qPrintable(m_x->reason()));
  }

  // 18 starts at each of three moments: as soon as the window is mapped, just after its
  // first paint (the program gives the window its icon then), and a second later. Each
  // start opens a folder of the command line on the right, so a close that stored the
  // folders would change the settings.
  void mainWindowEndsTheProgramStoringNothing_data() {
    QTest::addColumn<Moment>("moment");
    QTest::newRow("at once") << Moment::AtOnce;
    QTest::newRow("after the first paint") << Moment::AfterFirstPaint;
    QTest::newRow("after a second") << Moment::AfterASecond;
  }
  void mainWindowEndsTheProgramStoringNothing() {
    QFETCH(Moment, moment);
    constexpr int Starts = 18;
    for (int start = 1; start <= Starts; ++start) {
      Home home;
      const QString left = home.path(QStringLiteral("left")), right = home.path(QStringLiteral("right")),
                    opened = home.path(QStringLiteral("opened"));
      for (const QString &f : {left, right, opened}) QDir().mkpath(f);
      home.remember(left, right);
      const QByteArray stored = readAll(home.settingsFile());

      QProcess program;
      program.setProcessEnvironment(home.environment(*m_x));
      program.setProcessChannelMode(QProcess::MergedChannels);
      program.start(QStringLiteral(RENBANKER_EXE), {opened});
      QVERIFY(program.waitForStarted());
      const quint32 window = mainWindowOf(program);
      QVERIFY2(window != 0, qPrintable(QStringLiteral("start %1: no window; the program said: %2")
                                           .arg(start)
                                           .arg(QString::fromLocal8Bit(program.readAll()))));
      if (moment == Moment::AfterFirstPaint)
        QVERIFY2(waitUntil([&] { return m_x->hasProperty(window, "_NET_WM_ICON"); }, 10000),
                 "the window was never painted");
      if (moment == Moment::AfterASecond) QVERIFY(!program.waitForFinished(1000));

      QVERIFY(m_x->sendClose(window));
      QVERIFY2(program.waitForFinished(5000),
               qPrintable(QStringLiteral("start %1: the window stayed up after its close box").arg(start)));
      QCOMPARE(program.exitStatus(), QProcess::NormalExit);
      QCOMPARE(program.exitCode(), 0);
      QCOMPARE(readAll(home.settingsFile()), stored);
      QCOMPARE(QDir(home.path(QStringLiteral("config/Renbanker"))).entryList(QDir::Files),
               QStringList{QStringLiteral("Renbanker.conf")});
    }
  }

  // Each other window with a close box, opened through its command in the real window;
  // the close box shuts it as its own button or cancel would: the command goes on as after
  // a cancel, nothing is renamed or made, no further window follows, and the main window
  // still ends the program by its own close box afterwards.
  void otherWindowsCloseAsTheirCancel_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("title");
    QTest::newRow("version dialog") << QStringLiteral("version") << QStringLiteral("バージョン情報");
    QTest::newRow("key help") << QStringLiteral("keys") << QStringLiteral("キー操作");
    QTest::newRow("preview") << QStringLiteral("preview") << QStringLiteral("変換のプレビュー");
    QTest::newRow("zoom window") << QStringLiteral("zoom") << QString();
    QTest::newRow("new-folder dialog")
        << QStringLiteral("folder") << QStringLiteral("新規作成フォルダ名入力");
    QTest::newRow("message box") << QStringLiteral("message") << QStringLiteral("Error");
    QTest::newRow("camera clock dialog") << QStringLiteral("clocks") << QStringLiteral("カメラの時計合わせ");
  }
  void otherWindowsCloseAsTheirCancel() {
    QFETCH(QString, what);
    QFETCH(QString, title);
    Home home;
    const QString left = home.path(QStringLiteral("left")), right = home.path(QStringLiteral("right"));
    QDir().mkpath(left);
    QDir().mkpath(right);
    home.remember(left, right);
    // Three small pictures: the preview plans them, the zoom window opens the first, the
    // camera clock dialog lists the camera of their EXIF blocks.
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
      QImage picture(64, 48, QImage::Format_RGB32);
      picture.fill(Qt::darkCyan);
      QFile file(right + QLatin1Char('/') + QLatin1String(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(rbtest::jpegWithExif(rbtest::encodePicture(picture, "jpeg", 80),
                                      {.original = "2024:05:01 10:00:00"}));
    }
    const QMap<QString, QByteArray> before = contentsOf(right);
    const QByteArray stored = readAll(home.settingsFile());

    QProcess probe;
    probe.setProcessEnvironment(home.environment(*m_x));
    probe.start(QStringLiteral(WINDOW_PROBE_EXE), {what, right});
    QVERIFY(probe.waitForStarted());
    QStringList said;
    // The probe's next line that starts with `head`, waiting for it.
    const auto lineStarting = [&](const QString &head) -> QString {
      QString found;
      waitUntil(
          [&] {
            while (probe.canReadLine()) said << QString::fromUtf8(probe.readLine()).trimmed();
            for (const QString &line : said)
              if (line.startsWith(head)) found = line;
            if (found.isEmpty()) probe.waitForReadyRead(20);
            return !found.isEmpty() || probe.state() == QProcess::NotRunning;
          },
          20000);
      return found;
    };

    const QString opened = lineStarting(QStringLiteral("opened "));
    QVERIFY2(!opened.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
    const quint32 window = opened.section(QLatin1Char(' '), 1, 1).toUInt();
    QCOMPARE(opened.section(QLatin1Char(' '), 2), title);
    QVERIFY2(waitUntil([&] { return m_x->windowsOf(probe.processId()).contains(window); }, 10000),
             "the window is not mapped with a close box");
    QVERIFY(m_x->sendClose(window));
    QVERIFY2(!lineStarting(QStringLiteral("closed")).isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
    QVERIFY(!lineStarting(QStringLiteral("returned")).isEmpty());
    QCOMPARE(lineStarting(QStringLiteral("zoom ")), QStringLiteral("zoom none"));
    // One window was opened and closed; nothing else was shown, made or renamed.
    QCOMPARE(said.filter(QRegularExpression(QStringLiteral("^opened "))).size(), 1);
    QCOMPARE(contentsOf(right), before);

    const quint32 main = lineStarting(QStringLiteral("main ")).section(QLatin1Char(' '), 1, 1).toUInt();
    QVERIFY(m_x->sendClose(main));
    QVERIFY2(probe.waitForFinished(5000), "the main window stayed up after its close box");
    QVERIFY(!lineStarting(QStringLiteral("ended")).isEmpty());
    QCOMPARE(said.filter(QRegularExpression(QStringLiteral("^opened "))).size(), 1);
    QCOMPARE(contentsOf(right), before);
    QVERIFY(contentsOf(left).isEmpty());
    QCOMPARE(readAll(home.settingsFile()), stored);
  }
};

QTEST_GUILESS_MAIN(TestCloseBox)
#include "test_closebox.moc"
