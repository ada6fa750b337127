// The program's trash, checked with the desktop's own tools (trash-cli's trash-list and
// trash-restore read the same layout): the home trash under a temporary $XDG_DATA_HOME,
// the trash of a second volume (a tmpfs, a FAT image), the volume's shared .Trash and
// the cases where a volume offers no trash at all. Runs against whichever platform layer
// the build holds.
#include "FileErrorText.h"
#include "FileTree.h"
#include "PlatformLayer.h"
#include "TestVolume.h"
#include "TrashCli.h"
#include "platform/Trash.h"
#include "platform/TrashNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using rb::platform::FileError;
using rbtest::FileTree;
using rbtest::TestVolume;

namespace {

const bool kPortable = rbtest::PortableLayer();
const QByteArray kUid = QByteArray::number(qulonglong(::getuid()));

// A name of 247 bytes: 81 Japanese characters and ".jpg".
QString longJapaneseName() { return QString(81, QChar(0x5199)) + QStringLiteral(".jpg"); }

// What lies in a trash folder: "files/name=content" and "info/name.trashinfo".
QStringList trashContents(const QString &root) {
  QStringList lines = FileTree(root).read();
  for (QString &line : lines)
    if (line.startsWith(QLatin1String("info/")) && line.contains(QLatin1Char('=')))
      line = line.left(line.indexOf(QLatin1Char('=')));
  lines.removeAll(QStringLiteral("files/"));
  lines.removeAll(QStringLiteral("info/"));
  return lines;
}

QByteArray infoFileOf(const QString &root, const QString &name) {
  QFile f(root + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A whole small file, reached by its bytes.
QByteArray readNative(const QByteArray &path) {
  QByteArray out;
  const int fd = ::open(path.constData(), O_RDONLY);
  if (fd < 0) return out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, n);
  ::close(fd);
  return out;
}

QByteArray infoValue(const QByteArray &info, const QByteArray &key) {
  for (const QByteArray &line : info.split('\n'))
    if (line.startsWith(key + '=')) return line.mid(key.size() + 1);
  return QByteArray();
}

}  // namespace

class TestTrash : public QObject {
  Q_OBJECT

  QTemporaryDir m_data;  // $XDG_DATA_HOME of this run

  QString homeTrashRoot() const { return m_data.path() + QStringLiteral("/Trash"); }

 private slots:
  void initTestCase() {
    qInfo("platform layer: %s", RB_PLATFORM_LAYER);
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
  }

  void pathEncoding_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain") << QByteArray("/home/u/a-b_c.~1.jpg") << QByteArray("/home/u/a-b_c.~1.jpg");
    QTest::newRow("space and percent") << QByteArray("/p/100% a.jpg") << QByteArray("/p/100%25%20a.jpg");
    QTest::newRow("Japanese") << QString::fromUtf8("/写.jpg").toUtf8() << QByteArray("/%E5%86%99.jpg");
    QTest::newRow("not UTF-8") << QByteArray("/a\xff\x01.jpg") << QByteArray("/a%FF%01.jpg");
    QTest::newRow("reserved") << QByteArray("/a#b?c&d+e;f") << QByteArray("/a%23b%3Fc%26d%2Be%3Bf");
  }
  void pathEncoding() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, encoded);
    QCOMPARE(rb::platform::trashPathEncoding(path), encoded);
    QCOMPARE(QByteArray::fromPercentEncoding(encoded), path);
  }

  void candidates_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("candidate");
    QTest::newRow("first") << QByteArray("a.jpg") << 1 << 245 << QByteArray("a.jpg");
    QTest::newRow("second") << QByteArray("a.jpg") << 2 << 245 << QByteArray("a.2.jpg");
    QTest::newRow("no extension") << QByteArray("README") << 3 << 245 << QByteArray("README.3");
    QTest::newRow("a dot name") << QByteArray(".profile") << 2 << 245 << QByteArray(".profile.2");
    const QByteArray jp = longJapaneseName().toUtf8();
    QTest::newRow("long Japanese") << jp << 1 << 245 << jp.left(240) + ".jpg";
    QTest::newRow("long Japanese, second") << jp << 2 << 245 << jp.left(237) + ".2.jpg";
    QTest::newRow("cut at a character's edge")
        << QString::fromUtf8("写真.jpg").toUtf8() << 1 << 8 << QString::fromUtf8("写.jpg").toUtf8();
    QTest::newRow("nothing fits") << QByteArray("a.jpg") << 1 << 0 << QByteArray();
  }
  void candidates() {
    QFETCH(QByteArray, name);
    QFETCH(int, k);
    QFETCH(int, limit);
    QFETCH(QByteArray, candidate);
    const QByteArray got = rb::platform::trashCandidate(name, k, limit);
    QCOMPARE(got, candidate);
    QVERIFY(got.size() <= limit);
  }

  // Files of the home volume go into the home trash, where trash-list shows them under
  // their own path and trash-restore brings them back.
  void homeTrash_data() {
    QTest::addColumn<QByteArray>("name");  // native bytes
    QTest::newRow("plain") << QByteArray("a.jpg");
    QTest::newRow("spaces") << QByteArray("my photo 1.jpg");
    QTest::newRow("percent") << QString::fromUtf8("100% 晴れ.jpg").toUtf8();
    QTest::newRow("247-byte Japanese name") << longJapaneseName().toUtf8();
    if (!kPortable) QTest::newRow("not UTF-8") << QByteArray("photo \xff\xfe.jpg");
  }
  void homeTrash() {
    QFETCH(QByteArray, name);
    if (!rbtest::haveTrashCli()) QSKIP("trash-cli is not installed");
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray path = folder + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "picture", 7), ssize_t(7));
    ::close(fd);
    // Whole seconds, from the coarse clock, which may lag the fine one by a few milliseconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);

    rb::platform::Trash trash;
    const auto r = trash.put(path);
    QVERIFY2(r.ok(), qPrintable(r.systemMessage));
    struct stat st;
    QCOMPARE(::lstat(path.constData(), &st), -1);

    // The info file: the raw bytes of the path, percent-encoded, and the time of deletion.
    // The first free name in an empty trash is the file's own (cut to fit with ".trashinfo").
    const QByteArray trashed = rb::platform::trashCandidate(name, 1, 255 - 10);
    const QByteArray infoText =
        readNative(QFile::encodeName(homeTrashRoot()) + "/info/" + trashed + ".trashinfo");
    QCOMPARE(QByteArray::fromPercentEncoding(infoValue(infoText, "Path")), path);
    QVERIFY(infoText.startsWith("[Trash Info]\n"));
    const QByteArray date = infoValue(infoText, "DeletionDate");
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"))
                 .match(QString::fromLatin1(date))
                 .hasMatch(),
             date.constData());
    const QDateTime deleted = QDateTime::fromString(QString::fromLatin1(date), Qt::ISODate);
    QVERIFY(deleted >= before && deleted <= QDateTime::currentDateTime().addSecs(1));

    const QStringList listed = rbtest::trashList(dir.path());
    QCOMPARE(listed.size(), 1);
    if (QString::fromUtf8(name).toUtf8() == name) {
      QCOMPARE(listed[0], QFile::decodeName(path));
      QVERIFY(rbtest::trashRestore(dir.path()));
      QCOMPARE(::lstat(path.constData(), &st), 0);
      QFile back(QFile::decodeName(path));
      QVERIFY(back.open(QIODevice::ReadOnly));
      QCOMPARE(back.readAll(), QByteArray("picture"));
    } else {
      // trash-cli decodes the path as UTF-8 and would restore it under a changed name; the info file
      // above holds its bytes for the desktops that can.
      QVERIFY(listed[0].startsWith(dir.path() + QStringLiteral("/photo ")));
      const QByteArray trash = QFile::encodeName(homeTrashRoot());
      QCOMPARE(::rename((trash + "/files/" + trashed).constData(), path.constData()), 0);  // restored by hand
      QCOMPARE(::unlink(path.constData()), 0);  // QTemporaryDir cannot name it
      QCOMPARE(::unlink((trash + "/info/" + trashed + ".trashinfo").constData()), 0);
    }
  }

  // The same name deleted twice: both are kept, under two names in the trash.
  void sameNameTwice_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << QStringLiteral("twice.jpg");
    QTest::newRow("247-byte Japanese name") << QStringLiteral("二") + longJapaneseName().mid(1);
  }
  void sameNameTwice() {
    QFETCH(QString, name);
    if (!rbtest::haveTrashCli()) QSKIP("trash-cli is not installed");
    QTemporaryDir dir;
    const FileTree tree(dir.path());
    rb::platform::Trash trash;
    for (const char *content : {"first", "second", "third"}) {
      QVERIFY(tree.make({name + QLatin1Char('=') + QLatin1String(content)}));
      const auto r = trash.put(tree.native(name));
      QVERIFY2(r.ok(), qPrintable(r.systemMessage));
    }
    QCOMPARE(tree.read(), QStringList());
    const QStringList listed = rbtest::trashList(dir.path());
    QCOMPARE(listed.size(), 3);
    for (const QString &line : listed) QCOMPARE(line, tree.path(name));
    // Restored one after another, each under the name it had.
    QStringList contents;
    for (int i = 0; i < 3; ++i) {
      QVERIFY(rbtest::trashRestore(dir.path()));
      const QStringList now = tree.read();
      QCOMPARE(now.size(), 1);
      contents << now[0].section(QLatin1Char('='), 1);
      QVERIFY(QFile::remove(tree.path(name)));
    }
    contents.sort();
    QCOMPARE(contents,
             (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
  }

  // With $XDG_DATA_HOME pointing at a folder that is not there yet, the trash is made
  // there, never in the current folder.
  void missingDataHome() {
    QTemporaryDir dir, elsewhere;
    const QString dataHome = dir.path() + QStringLiteral("/not/there/yet");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const FileTree tree(dir.path());
    QVERIFY(tree.make({QStringLiteral("a.jpg=A")}));
    const auto r = rb::platform::Trash().put(tree.native(QStringLiteral("a.jpg")));
    QDir::setCurrent(cwd);
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    QVERIFY2(r.ok(), qPrintable(r.systemMessage));
    QCOMPARE(FileTree(elsewhere.path()).read(), QStringList());
    QCOMPARE(trashContents(dataHome + QStringLiteral("/Trash")),
             (QStringList{QStringLiteral("files/a.jpg=A"), QStringLiteral("info/a.jpg.trashinfo")}));
    QCOMPARE(QFileInfo(dataHome + QStringLiteral("/Trash")).permissions() & 0x0077,
             QFileDevice::Permissions());
  }

  // Another volume has a trash of its own at its top folder: the shared .Trash/$uid
  // when .Trash is a sticky folder and no link, else .Trash-$uid. Paths in it are
  // relative to the volume.
  void volumeTrash_data() {
    QTest::addColumn<TestVolume::Kind>("kind");
    QTest::addColumn<QStringList>(
        "prepare");                      // at the volume's top; "name/1777" makes a folder with that mode
    QTest::addColumn<QString>("trash");  // where the file must go, relative to the top
    const QString own = QStringLiteral(".Trash-") + QString::fromLatin1(kUid);
    const QString shared = QStringLiteral(".Trash/") + QString::fromLatin1(kUid);
    QTest::newRow("no trash yet") << TestVolume::Tmpfs << QStringList() << own;
    QTest::newRow("shared, sticky") << TestVolume::Tmpfs << QStringList{QStringLiteral(".Trash/1777")}
                                    << (kPortable ? own : shared);  // Qt cannot read the sticky bit
    QTest::newRow("shared, not sticky")
        << TestVolume::Tmpfs << QStringList{QStringLiteral(".Trash/0777")} << own;
    QTest::newRow("shared is a link")
        << TestVolume::Tmpfs << QStringList{QStringLiteral("real/1777"), QStringLiteral(".Trash->real")}
        << own;
    QTest::newRow("FAT") << TestVolume::Fat << QStringList() << own;
  }
  void volumeTrash() {
    QFETCH(TestVolume::Kind, kind);
    QFETCH(QStringList, prepare);
    QFETCH(QString, trash);
    if (!rbtest::haveTrashCli()) QSKIP("trash-cli is not installed");
    TestVolume volume(kind, 4096);
    if (!volume.ok()) QSKIP(qPrintable(volume.reason()));
    for (const QString &line : prepare) {
      if (const qsizetype arrow = line.indexOf(QLatin1String("->")); arrow > 0) {
        QVERIFY(QFile::link(line.mid(arrow + 2), volume.file(line.left(arrow))));
      } else {
        const QString name = line.section(QLatin1Char('/'), 0, 0);
        QVERIFY(QDir().mkpath(volume.file(name)));
        QCOMPARE(::chmod(QFile::encodeName(volume.file(name)).constData(),
                         line.section(QLatin1Char('/'), 1).toUInt(nullptr, 8)),
                 0);
      }
    }
    const FileTree tree(volume.file(QStringLiteral("photos")));
    QVERIFY(QDir().mkpath(tree.path()));
    QVERIFY(tree.make({QStringLiteral("a b.jpg=A")}));
    const auto r = rb::platform::Trash().put(tree.native(QStringLiteral("a b.jpg")));
    QVERIFY2(r.ok(), qPrintable(r.systemMessage));
    QCOMPARE(tree.read(), QStringList());
    const QString root = volume.file(trash);
    QCOMPARE(trashContents(root),
             (QStringList{QStringLiteral("files/a b.jpg=A"), QStringLiteral("info/a b.jpg.trashinfo")}));
    QCOMPARE(infoValue(infoFileOf(root, QStringLiteral("a b.jpg")), "Path"), QByteArray("photos/a%20b.jpg"));
    QCOMPARE(trashContents(homeTrashRoot()).filter(QStringLiteral("a b.jpg")), QStringList());

    const QStringList listed = rbtest::trashList(tree.path());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0], tree.path(QStringLiteral("a b.jpg")));
    QVERIFY(rbtest::trashRestore(tree.path()));
    QCOMPARE(tree.read(), QStringList{QStringLiteral("a b.jpg=A")});
  }

  // Where a volume offers no trash, the answer says so (the caller may then offer a
  // permanent delete); the file stays. A read-only volume allows no delete at all.
  void noTrash_data() {
    QTest::addColumn<TestVolume::Kind>("kind");
    QTest::addColumn<QString>(
        "blocker");  // "file": a file where the trash folder goes; "owner": it belongs to another user
    QTest::addColumn<FileError>("error");
    QTest::newRow("a file where the trash goes")
        << TestVolume::Tmpfs << QStringLiteral("file") << FileError::NoTrash;
    QTest::newRow("trash of another user")
        << TestVolume::Tmpfs << QStringLiteral("owner") << FileError::NoTrash;
    QTest::newRow("read-only volume") << TestVolume::ReadOnly << QString() << FileError::AccessDenied;
  }
  void noTrash() {
    QFETCH(TestVolume::Kind, kind);
    QFETCH(QString, blocker);
    QFETCH(FileError, error);
    QTemporaryDir shown;
    QVERIFY(FileTree(shown.path()).make({QStringLiteral("a.jpg=A")}));
    TestVolume volume(kind, 1024, shown.path());
    if (!volume.ok()) QSKIP(qPrintable(volume.reason()));
    const FileTree tree(volume.path());
    const QString trash = volume.file(QStringLiteral(".Trash-") + QString::fromLatin1(kUid));
    if (kind != TestVolume::ReadOnly) QVERIFY(tree.make({QStringLiteral("a.jpg=A")}));
    if (blocker == QLatin1String("file"))
      QVERIFY(FileTree(volume.path()).make({trash.section(QLatin1Char('/'), -1) + QStringLiteral("=x")}));
    if (blocker == QLatin1String("owner")) {
      QVERIFY(QDir().mkpath(trash));
      QCOMPARE(::chown(QFile::encodeName(trash).constData(), ::getuid() + 1234, ::getgid()), 0);
    }
    const QStringList before = tree.read();
    const auto r = rb::platform::Trash().put(tree.native(QStringLiteral("a.jpg")));
    QCOMPARE(r.error, error);
    QCOMPARE(tree.read(), before);
  }

  void gone() {
    QTemporaryDir dir;
    QCOMPARE(rb::platform::Trash().put(QFile::encodeName(dir.path()) + "/none.jpg").error,
             FileError::NotFound);
  }
};

QTEST_GUILESS_MAIN(TestTrash)

#include "test_trash.moc"
