// The command line and the hand-over of a folder to the running instance, with real
// processes: the running program is the instance probe (the real start, its messages
// printed), the second start the real program or the probe.
#include "MainWindowFixture.h"
#include "PlatformLayer.h"
#include "TestSupport.h"
#include "platform/HandOver.h"
#include "toolkit/RunGuard.h"

#include <QDialog>
#include <QProcess>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString Program = QStringLiteral(RENBANKER_EXE);
const QString Probe = QStringLiteral(INSTANCE_PROBE_EXE);

// A program that stays up, its printed lines gathered as they come.
class Running {
 public:
  explicit Running(const QProcessEnvironment &env, const QStringList &arguments = {}) {
    QProcessEnvironment e = env;
    e.insert(QStringLiteral("RB_PROBE_STAY"), QStringLiteral("1"));
    m_p.setProcessEnvironment(e);
    m_p.start(Probe, arguments);
  }
  ~Running() {
    m_p.kill();
    m_p.waitForFinished();
  }
  QString out() {
    m_out += QString::fromUtf8(m_p.readAllStandardOutput());
    return m_out;
  }
  QString err() {
    m_err += QString::fromUtf8(m_p.readAllStandardError());
    return m_err;
  }
  // The right pane's folder as last printed.
  QString right() {
    const QStringList lines =
        out().split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("right|"));
    return lines.isEmpty() ? QString() : lines.last().mid(6);
  }
  QProcess &process() { return m_p; }

 private:
  QProcess m_p;
  QString m_out, m_err;
};

struct Ended {
  int code = -1;
  QString out, err;
};

Ended runToEnd(const QString &program, const QStringList &arguments, const QProcessEnvironment &env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, arguments);
  if (!p.waitForFinished(60000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The environment with a runtime folder of its own (mode 0700), so each case has its
// own instance lock and channel.
QProcessEnvironment withRuntime(const QString &runtime) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  return env;
}

QString privateFolder(const QTemporaryDir &dir, const QString &name) {
  const QString path = dir.path() + QLatin1Char('/') + name;
  QDir().mkpath(path);
  ::chmod(QFile::encodeName(path).constData(), 0700);
  return path;
}

// Writes raw bytes into the channel as a sender would, without any of its checks.
bool sendRaw(const QString &runtime, const QByteArray &message) {
  const QByteArray path = QFile::encodeName(runtime + QStringLiteral("/renbanker/handover"));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool sent = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                    ::write(fd, message.constData(), size_t(message.size())) == message.size();
  ::close(fd);
  return sent;
}

}  // namespace

class TestHandOver : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

 private slots:
  void helpAndVersionNeedNoDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("printed");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                            << QStringLiteral("使い方: renbanker [フォルダー]");
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << QStringLiteral("--version");
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("Renbanker " RB_VERSION "\n");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << 2
                                    << QStringLiteral("不明なオプションです：--bogus");
    QTest::newRow("two folders") << QStringList{QStringLiteral("/"), QStringLiteral("/tmp")} << 2
                                 << QStringLiteral("開けるフォルダーは一つだけです：/tmp");
  }
  // The X11 platform with no display to reach: a window would fail to start at all.
  void helpAndVersionNeedNoDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, printed);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const Ended e = runToEnd(Program, arguments, env);
    QCOMPARE(e.code, code);
    QVERIFY2((code == 0 ? e.out : e.err).contains(printed), qPrintable(e.out + e.err));
  }

  // The first start opens the folder of the command line on the right, the left as
  // remembered; a second start hands its folder over and ends with 0, saying nothing.
  void folderOpensAndIsHandedToTheRunningInstance() {
    if (rbtest::PortableLayer()) QSKIP("the portable platform layer has no hand-over channel");
    const QString runtime = privateFolder(m_dir, QStringLiteral("run-handover"));
    const QString first = privateFolder(m_dir, QStringLiteral("first"));
    const QString second = privateFolder(m_dir, QStringLiteral("second folder 二"));
    const QProcessEnvironment env = withRuntime(runtime);
    Running a(env, {first});
    QTRY_COMPARE_WITH_TIMEOUT(a.right(), first, 30000);
    QVERIFY(!a.out().contains(QStringLiteral("message|")));

    // Given relative to the working folder, as a file manager's "Open with" may.
    QProcess b;
    b.setProcessEnvironment(env);
    b.setWorkingDirectory(m_dir.path());
    b.start(Program, {QStringLiteral("second folder 二")});
    QVERIFY(b.waitForFinished(30000));
    QCOMPARE(b.exitCode(), 0);
    QCOMPARE(b.readAll(), QByteArray());
    QTRY_COMPARE_WITH_TIMEOUT(a.right(), second, 30000);
    QVERIFY(!a.out().contains(QStringLiteral("message|")));
    QCOMPARE(a.process().state(), QProcess::Running);

    // A folder that cannot be opened is not handed over: the second start says why, and
    // that an instance runs.
    const QString missing = m_dir.path() + QStringLiteral("/gone");
    const Ended bad = runToEnd(Probe, {missing}, env);
    QVERIFY2(bad.out.contains(QStringLiteral("message|指定されたフォルダーを開けません：")) &&
                 bad.out.contains(missing),
             qPrintable(bad.out));
    QVERIFY(bad.out.contains(QStringLiteral("message|すでにRenbankerは起動されています。|warning|\n")));
    QCOMPARE(a.right(), second);

    // Without a folder the second start is refused as before.
    const Ended c = runToEnd(Probe, {}, env);
    QVERIFY2(c.out.contains(QStringLiteral("message|すでにRenbankerは起動されています。|warning|\n")),
             qPrintable(c.out));
    QVERIFY(c.out.contains(QStringLiteral("refused")));
    QCOMPARE(a.right(), second);
  }

  // Bytes on the channel that are not an absolute path of a folder change nothing; the
  // channel still hears the next good one.
  void onlyFolderPathsAreTaken() {
    if (rbtest::PortableLayer()) QSKIP("the portable platform layer has no hand-over channel");
    const QString runtime = privateFolder(m_dir, QStringLiteral("run-garbage"));
    const QString start = privateFolder(m_dir, QStringLiteral("start"));
    const QString good = privateFolder(m_dir, QStringLiteral("good"));
    QFile file(m_dir.path() + QStringLiteral("/a file.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Running a(withRuntime(runtime), {start});
    QTRY_COMPARE_WITH_TIMEOUT(a.right(), start, 30000);
    for (const QByteArray &message :
         {QByteArray("good"), QFile::encodeName(file.fileName()), QFile::encodeName(good) + '\0' + "x",
          QByteArray("/no/such/folder"), QByteArray(), QByteArray(9000, '/'), QByteArray("\xff\xfe garbage")})
      QVERIFY(sendRaw(runtime, message));
    QVERIFY(sendRaw(runtime, QFile::encodeName(good)));
    QTRY_COMPARE_WITH_TIMEOUT(a.right(), good, 30000);
    const QStringList shown = a.out().split(QLatin1Char('\n')).filter(QStringLiteral("right|"));
    QCOMPARE(shown, (QStringList{QStringLiteral("right|") + start, QStringLiteral("right|") + good}));
  }

  // A folder that cannot be opened is told, naming it, and the start goes on with the
  // remembered folders; it is never handed over.
  void badFolderIsToldAndTheStartGoesOn_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("no such folder");
    QTest::newRow("a file") << QStringLiteral("a picture.jpg");
    QTest::newRow("unreadable") << QStringLiteral("locked");
  }
  void badFolderIsToldAndTheStartGoesOn() {
    QFETCH(QString, name);
    const QString runtime = privateFolder(m_dir, QStringLiteral("run-bad-") + name);
    const QString bad = m_dir.path() + QLatin1Char('/') + name;
    if (name == QLatin1String("a picture.jpg")) {
      QFile f(bad);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (name == QLatin1String("locked")) {
      QDir().mkpath(bad);
      ::chmod(QFile::encodeName(bad).constData(), 0);
      if (::access(QFile::encodeName(bad).constData(), R_OK) == 0) QSKIP("root reads every folder");
    }
    const Ended e = runToEnd(Probe, {bad}, withRuntime(runtime));
    QVERIFY2(
        e.out.contains(QStringLiteral("message|指定されたフォルダーを開けません：")) && e.out.contains(bad),
        qPrintable(e.out));
    QVERIFY(e.out.contains(QStringLiteral("started")));
  }

  // A channel folder that another user owns, that others may enter, or that is a link
  // is used by neither side: the instance runs without it, a second start with a folder
  // hands nothing over and is refused as one without a folder.
  void unsafeChannelIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("another user's") << QStringLiteral("owner");
    QTest::newRow("open to others") << QStringLiteral("mode");
    QTest::newRow("a link") << QStringLiteral("link");
  }
  void unsafeChannelIsRefused() {
    if (rbtest::PortableLayer()) QSKIP("the portable platform layer has no hand-over channel");
    QFETCH(QString, kind);
    const QString runtime = privateFolder(m_dir, QStringLiteral("run-unsafe-") + kind);
    const QByteArray channel = QFile::encodeName(runtime + QStringLiteral("/renbanker"));
    if (kind == QLatin1String("link")) {
      const QString elsewhere = privateFolder(m_dir, QStringLiteral("elsewhere-") + kind);
      QVERIFY(::symlink(QFile::encodeName(elsewhere).constData(), channel.constData()) == 0);
    } else {
      QVERIFY(::mkdir(channel.constData(), 0700) == 0);
      if (kind == QLatin1String("mode")) QVERIFY(::chmod(channel.constData(), 0755) == 0);
      if (kind == QLatin1String("owner") && ::chown(channel.constData(), 65534, 65534) != 0)
        QSKIP("only root can give the folder to another user");
    }
    const QString start = privateFolder(m_dir, QStringLiteral("start-") + kind);
    const QString other = privateFolder(m_dir, QStringLiteral("other-") + kind);
    const QProcessEnvironment env = withRuntime(runtime);
    Running a(env, {start});
    QTRY_COMPARE_WITH_TIMEOUT(a.right(), start, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(a.err().contains(QStringLiteral("受け渡しのフォルダー")), 30000);

    const Ended b = runToEnd(Probe, {other}, env);
    QVERIFY2(b.err.contains(QStringLiteral("受け渡しのフォルダー「%1/renbanker」").arg(runtime)),
             qPrintable(b.err));
    QVERIFY2(b.out.contains(QStringLiteral("message|すでにRenbankerは起動されています。|warning|\n")),
             qPrintable(b.out));
    QCOMPARE(a.right(), start);
    // Nothing was put into the channel folder.
    QVERIFY(!QFile::exists(QFile::decodeName(channel) + QStringLiteral("/handover")));
  }

  // A folder handed over while a run holds the window, or while a question waits for the
  // user, is shown only once they are over.
  void noRunOrQuestionIsDisturbed_data() {
    QTest::addColumn<bool>("question");
    QTest::newRow("a run") << false;
    QTest::newRow("an open question") << true;
  }
  void noRunOrQuestionIsDisturbed() {
    if (rbtest::PortableLayer()) QSKIP("the portable platform layer has no hand-over channel");
    QFETCH(bool, question);
    rbtest::TestDir handed;
    rbtest::LoadedWindow lw;
    auto *listener = lw.w.findChild<rb::platform::HandOverListener *>();
    QVERIFY(listener);
    QSignalSpy arrived(listener, &rb::platform::HandOverListener::Arrived);
    const QString before = lw.w.Folders2.Path();
    {
      std::unique_ptr<rb::RunGuard> run;
      std::unique_ptr<QDialog> box;
      if (question) {
        box = std::make_unique<QDialog>(&lw.w);
        box->setModal(true);
        box->show();
      } else {
        run = std::make_unique<rb::RunGuard>(&lw.w);
      }
      QCOMPARE(rb::platform::SendFolderToRunningInstance(handed.path()).sent,
               rb::platform::HandOverSent::Delivered);
      QTRY_COMPARE(arrived.count(), 1);
      // Well after its arrival, the folder still waits.
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
      QCOMPARE(lw.w.Folders2.Path(), before);
    }
    QTRY_COMPARE(lw.w.Folders2.Path(), handed.path());
    QCOMPARE(lw.w.Files2.Path(), handed.path());
    QCOMPARE(lw.messages.texts(), QStringList());
  }
};

RBTEST_MAIN(TestHandOver)
#include "test_handover.moc"
