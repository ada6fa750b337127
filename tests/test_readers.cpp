// The reader processes through their pool, as the window will use them: real processes on
// real files in temporary folders. A stand-in reader that crashes, aborts, hangs, floods
// its memory or answers nonsense costs the file it was on and nothing else; the program's
// reader gives each kind of picture its date, the camera, HEIC pixels and a RAW's preview
// upright; the hostile files exiv2's own tests keep never take the caller down; and the
// window's process loads no metadata library for any of it.
#include "ExifJpeg.h"
#include "LocalTimes.h"
#include "PlatformLayer.h"
#include "ReaderFiles.h"
#include "TestSupport.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "reader/ReaderWire.h"
#include "readers/ReaderImage.h"
#include "readers/ReaderPool.h"
#include "readers/ReaderTexts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>

using rb::platform::FolderHandle;
using rb::reader::DateTag;
using rb::reader::FileFacts;
using rb::reader::ReadCause;
using rb::reader::ReadStatus;
using rb::readers::PictureAnswer;
using rb::readers::ReaderJob;
using rb::readers::ReaderPool;
using rb::readers::ReaderPoolOptions;
using rbtest::TestDir;

Q_DECLARE_METATYPE(ReadCause)
Q_DECLARE_METATYPE(DateTag)

namespace {

const QString Reader = QStringLiteral(RB_READER_EXE);
const QString StandIn = QStringLiteral(STANDIN_EXE);

// The stand-in's pool: misbehaviour is met within a second, and the cap is small.
ReaderPoolOptions Quick(int readers = 2) {
  ReaderPoolOptions o;
  o.readers = readers;
  o.deadlineMs = 700;
  o.pictureDeadlineMs = 700;
  o.memoryCap = qint64(256) << 20;
  return o;
}

// A stand-in's dated file: the k-th second after 08:00.
QByteArray Dated(int k) {
  return QStringLiteral("date 2024:05:01 08:%1:%2")
      .arg(k / 60, 2, 10, QLatin1Char('0'))
      .arg(k % 60, 2, 10, QLatin1Char('0'))
      .toLatin1();
}
qint64 DatedNs(int k) { return rbtest::LocalNs("2024-05-01 08:00:00") + qint64(k) * 1'000'000'000; }

QString Described(const FileFacts &f) {
  return QStringLiteral("status %1 cause %2 code %3 tag %4 at %5")
      .arg(int(f.status))
      .arg(int(f.cause))
      .arg(f.systemCode)
      .arg(int(f.tag))
      .arg(QDateTime::fromMSecsSinceEpoch(f.takenNs / 1'000'000).toString(Qt::ISODateWithMs));
}

// The hostile media exiv2's own tests keep, beside the project's folder where present.
QString HostileMedia() { return QStringLiteral(RB_SOURCE_DIR "/../shared/hostile-media"); }

QByteArray Jpeg(const QImage &image, int quality = 95) {
  return rbtest::encodePicture(image, "jpeg", quality);
}

QImage TwoColours(int w, int h, QRgb left, QRgb right) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, x < w / 2 ? left : right);
  return image;
}

}  // namespace

class TestReaders : public QObject {
  Q_OBJECT

  std::unique_ptr<ReaderPool> m_reader;  // the program's reader, shared by the tests of kinds

 private slots:
  void initTestCase() { m_reader = std::make_unique<ReaderPool>(Reader); }
  void cleanupTestCase() { m_reader.reset(); }

  // Each way a reader can fail, met in the middle of a request among good files: that file
  // is answered with the cause, every other file with its date, the batch ends within its
  // deadlines, and the pool reads on afterwards.
  void aFailingReaderCostsOneFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ReadCause>("cause");
    QTest::newRow("crash") << QByteArray("crash") << ReadCause::Crashed;
    // QProcess tells a crash, not which signal: the portable layer cannot tell an abort.
    QTest::newRow("abort") << QByteArray("abort")
                           << (rbtest::PortableLayer() ? ReadCause::Crashed : ReadCause::Aborted);
    QTest::newRow("exit") << QByteArray("exit") << ReadCause::Crashed;
    QTest::newRow("endless loop") << QByteArray("hang") << ReadCause::TimedOut;
    QTest::newRow("answer that is none") << QByteArray("garble") << ReadCause::Garbled;
    // The portable layer has no cap: the deadline ends the reader instead.
    QTest::newRow("memory without end")
        << QByteArray("hog") << (rbtest::PortableLayer() ? ReadCause::TimedOut : ReadCause::OutOfMemory);
  }
  void aFailingReaderCostsOneFile() {
    QFETCH(QByteArray, content);
    QFETCH(ReadCause, cause);
    TestDir dir;
    std::vector<QByteArray> names;
    constexpr int Files = 120, Bad = 47;  // in the middle of the fourth request of 15
    for (int k = 0; k < Files; ++k) {
      names.push_back(QByteArray("p") + QByteArray::number(k) + ".jpg");
      dir.write(QString::fromLatin1(names.back()), k == Bad ? content : Dated(k));
    }
    ReaderPool pool(StandIn, Quick());
    const FolderHandle folder = rbtest::OpenedFolder(dir.path());
    QElapsedTimer timer;
    timer.start();
    const std::vector<FileFacts> facts = pool.Facts(folder, names);
    QVERIFY2(timer.elapsed() < 700 + 15'000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(facts.size(), size_t(Files));
    for (int k = 0; k < Files; ++k) {
      const FileFacts &f = facts[size_t(k)];
      if (k == Bad) {
        QVERIFY2(f.status == ReadStatus::Unreadable && f.cause == cause, qPrintable(Described(f)));
        continue;
      }
      QVERIFY2(f.status == ReadStatus::Read && f.takenNs == DatedNs(k),
               qPrintable(QString::fromLatin1(names[size_t(k)]) + Described(f)));
    }
    QCOMPARE(pool.failed(), 1);
    const std::vector<FileFacts> again = pool.Facts(folder, {names[0], names[Files - 1]});
    QVERIFY(again[0].status == ReadStatus::Read && again[1].status == ReadStatus::Read);
  }

  // Many hostile files among many good ones, on several readers at once.
  void manyFailuresAmongManyFiles() {
    TestDir dir;
    const QByteArray kinds[] = {"crash", "abort", "hang", "exit", "garble"};
    std::vector<QByteArray> names;
    constexpr int Files = 400;
    for (int k = 0; k < Files; ++k) {
      names.push_back(QByteArray("f") + QByteArray::number(k) + ".jpg");
      dir.write(QString::fromLatin1(names.back()), k % 23 == 5 ? kinds[(k / 23) % 5] : Dated(k));
    }
    ReaderPool pool(StandIn, Quick(4));
    const std::vector<FileFacts> facts = pool.Facts(rbtest::OpenedFolder(dir.path()), names);
    int failed = 0;
    for (int k = 0; k < Files; ++k) {
      const FileFacts &f = facts[size_t(k)];
      if (k % 23 == 5) {
        QVERIFY2(f.status == ReadStatus::Unreadable, qPrintable(Described(f)));
        ++failed;
      } else {
        QVERIFY2(f.status == ReadStatus::Read && f.takenNs == DatedNs(k), qPrintable(Described(f)));
      }
    }
    QCOMPARE(pool.failed(), failed);
  }

  // A caller on the window's thread waits with its event loop running: its timers fire and
  // its keep-alive runs every few milliseconds while a reader hangs to its deadline.
  void theCallerKeepsItsEventLoop() {
    TestDir dir;
    dir.write(QStringLiteral("a.jpg"), Dated(1));
    dir.write(QStringLiteral("b.jpg"), "hang");
    dir.write(QStringLiteral("c.jpg"), Dated(3));
    ReaderPool pool(StandIn, Quick(1));
    bool timerFired = false;
    QTimer::singleShot(100, this, [&] { timerFired = true; });
    int calls = 0;
    const std::vector<FileFacts> facts =
        pool.Facts(rbtest::OpenedFolder(dir.path()), {"a.jpg", "b.jpg", "c.jpg"}, [&] {
          ++calls;
          QCoreApplication::processEvents();
        });
    QVERIFY(timerFired);
    QVERIFY2(calls >= 20, qPrintable(QString::number(calls)));
    QCOMPARE(facts[1].cause, ReadCause::TimedOut);
    QCOMPARE(facts[2].takenNs, DatedNs(3));
  }

  // The asynchronous way: a callback once the job is done, and a job given up on ends at
  // once for what was not begun.
  void aJobTellsItsEndAndCanBeGivenUp() {
    TestDir dir;
    std::vector<QByteArray> names;
    for (int k = 0; k < 40; ++k) {
      names.push_back(QByteArray("h") + QByteArray::number(k) + ".jpg");
      dir.write(QString::fromLatin1(names.back()), "hang");
    }
    ReaderPool pool(StandIn, Quick(2));
    const std::shared_ptr<ReaderJob> job = pool.StartFacts(rbtest::OpenedFolder(dir.path()), names);
    std::atomic<int> callbacks{0};
    job->whenDone([&] { ++callbacks; });
    QTRY_VERIFY_WITH_TIMEOUT(job->answered() >= 1, 5000);
    job->cancel();
    QVERIFY(job->waitFor(5000));
    // The callback runs on a pool thread, maybe a moment after the wait has seen the end.
    QTRY_COMPARE(callbacks.load(), 1);
    int cancelled = 0;
    for (const FileFacts &f : job->facts()) {
      QVERIFY(f.status == ReadStatus::Unreadable);
      cancelled += f.cause == ReadCause::Cancelled;
    }
    QVERIFY2(cancelled >= 30, qPrintable(QString::number(cancelled)));
    int late = 0;
    job->whenDone([&] { ++late; });
    QCOMPARE(late, 1);
  }

  // A pool whose reader cannot be started answers at once, saying so.
  void noReaderIsAnAnswerToo_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/renbanker-reader");
    QTest::newRow("not a reader") << QStandardPaths::findExecutable(QStringLiteral("true"));
  }
  void noReaderIsAnAnswerToo() {
    QFETCH(QString, program);
    TestDir dir;
    dir.write(QStringLiteral("a.jpg"), Dated(1));
    ReaderPool pool(program, Quick());
    QElapsedTimer timer;
    timer.start();
    const std::vector<FileFacts> facts = pool.Facts(rbtest::OpenedFolder(dir.path()), {"a.jpg"});
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(facts[0].cause, ReadCause::NoReader);
    QVERIFY(!rb::readers::UnreadableText("a.jpg", facts[0].cause, facts[0].systemCode).isEmpty());
  }

  // The reader reads in the folder the caller holds: a folder renamed away with another
  // put at its path is still read where it went (through its descriptor); the portable
  // layer, which has none, notices the swap and reads nothing in the other folder.
  void theHeldFolderIsReadNotItsPath() {
    TestDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("a"));
    const QString a = dir.file(QStringLiteral("a"));
    QFile f(a + QStringLiteral("/x.jpg"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Dated(5));
    f.close();
    const FolderHandle folder = rbtest::OpenedFolder(a);
    QVERIFY(QDir(dir.path()).rename(QStringLiteral("a"), QStringLiteral("b")));
    // The portable layer knows a folder by its time of birth, in milliseconds: the one put
    // in its place is born on a later tick of the file system's clock (a coarse one: made
    // again until its time differs).
    const QDateTime born = QFileInfo(dir.file(QStringLiteral("b"))).birthTime();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
    while (born.isValid() && QFileInfo(a).birthTime() == born) {
      QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("a")));
      QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
    }
    QFile other(a + QStringLiteral("/x.jpg"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(Dated(9));
    other.close();
    ReaderPool pool(StandIn, Quick());
    const FileFacts got = pool.Facts(folder, {"x.jpg"}).front();
    if (rbtest::PortableLayer()) {
      QVERIFY2(got.cause == ReadCause::OpenFailed && got.systemCode == ENOENT, qPrintable(Described(got)));
    } else {
      QVERIFY2(got.status == ReadStatus::Read && got.takenNs == DatedNs(5), qPrintable(Described(got)));
    }
  }

  // Names are bare names of the folder, as bytes: whatever is not a regular file of it is
  // refused before it is read (a pipe would hold the reader), a name with a "/" reaches
  // nothing outside it, and a name that is not valid text is read by its bytes.
  void namesAreBareNamesOfTheFolder_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<ReadCause>("cause");
    QTest::addColumn<int>("code");
    QTest::newRow("missing") << QByteArray("missing.jpg") << ReadCause::OpenFailed << ENOENT;
    QTest::newRow("through a slash") << QByteArray("sub/inner.jpg") << ReadCause::OpenFailed << EINVAL;
    QTest::newRow("up and out") << QByteArray("..") << ReadCause::OpenFailed << EINVAL;
    QTest::newRow("a folder") << QByteArray("folder.jpg") << ReadCause::OpenFailed << EINVAL;
    QTest::newRow("a pipe") << QByteArray("pipe.jpg") << ReadCause::OpenFailed << EINVAL;
    QTest::newRow("empty") << QByteArray("empty.jpg") << ReadCause::NotAPicture << 0;
    QTest::newRow("not valid text") << QByteArray("caf\xe9.jpg") << ReadCause::None << 0;
  }
  void namesAreBareNamesOfTheFolder() {
    QFETCH(QByteArray, name);
    QFETCH(ReadCause, cause);
    QFETCH(int, code);
    if (name.contains('\xe9')) RBTEST_NEEDS_UNDECODABLE_NAMES();
    TestDir dir;
    dir.mkdir(QStringLiteral("sub"));
    dir.write(QStringLiteral("sub/inner.jpg"), Dated(2));
    dir.mkdir(QStringLiteral("folder.jpg"));
    dir.write(QStringLiteral("empty.jpg"), QByteArray(""));
    const QByteArray native = rb::platform::encodePath(dir.path()) + '/';
    QCOMPARE(::mkfifo((native + "pipe.jpg").constData(), 0600), 0);
    if (name.contains('\xe9')) {
      const int fd = ::open((native + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      QVERIFY(fd >= 0);
      QCOMPARE(::write(fd, Dated(4).constData(), size_t(Dated(4).size())), ssize_t(Dated(4).size()));
      ::close(fd);
    }
    ReaderPool pool(StandIn, Quick());
    const FileFacts got = pool.Facts(rbtest::OpenedFolder(dir.path()), {name}).front();
    // QTemporaryDir cannot remove a name that is not text.
    if (name.contains('\xe9')) ::unlink((native + name).constData());
    if (cause == ReadCause::None) {
      QVERIFY2(got.status == ReadStatus::Read && got.takenNs == DatedNs(4), qPrintable(Described(got)));
    } else {
      QVERIFY2(got.status == ReadStatus::Unreadable && got.cause == cause && got.systemCode == code,
               qPrintable(Described(got)));
    }
  }

  // Pixels come back through the shared block, as many as were drawn, where they were drawn.
  void picturesComeBackThroughSharedMemory() {
    TestDir dir;
    dir.write(QStringLiteral("p.heic"), "pixels 300 200");
    dir.write(QStringLiteral("crash.heic"), "crash");
    dir.write(QStringLiteral("text.heic"), "text");
    ReaderPool pool(StandIn, Quick());
    const FolderHandle folder = rbtest::OpenedFolder(dir.path());
    const PictureAnswer answer = pool.Picture(folder, "p.heic", QSize());
    QVERIFY(answer.facts.status == ReadStatus::Read);
    QCOMPARE(QSize(answer.facts.width, answer.facts.height), QSize(300, 200));
    const QImage image = rb::readers::ReaderImage(answer);
    QCOMPARE(image.size(), QSize(300, 200));
    for (const QPoint p : {QPoint(0, 0), QPoint(299, 199), QPoint(17, 123)})
      QCOMPARE(image.pixel(p), qRgba(p.x() & 0xff, p.y(), 7, 255));
    QCOMPARE(pool.Picture(folder, "crash.heic", QSize()).facts.cause, ReadCause::Crashed);
    QCOMPARE(pool.Picture(folder, "text.heic", QSize()).facts.cause, ReadCause::NotAPicture);
    QVERIFY(pool.Picture(folder, "p.heic", QSize()).facts.status == ReadStatus::Read);
  }

  // What the two sides send each other is checked field by field: an answer cut short,
  // one whose picture does not add up, and random bytes are refused, never read past.
  void framesThatAreNoneAreRefused() {
    FileFacts f;
    f.status = ReadStatus::Read;
    f.tag = DateTag::Digitized;
    f.takenNs = 123456789;
    f.make = QStringLiteral("Canon");
    f.serial = QStringLiteral("0123");
    const QByteArray facts = rb::reader::EncodeFactsAnswer(7, f);
    const auto decoded = rb::reader::DecodeAnswer(facts);
    QVERIFY(decoded && decoded->index == 7 && decoded->facts == f);
    rb::reader::PictureFacts p;
    p.status = ReadStatus::Read;
    p.layout = rb::reader::PixelLayout::Rgba8888;
    p.width = p.naturalWidth = 10;
    p.height = p.naturalHeight = 5;
    p.stride = 40;
    p.bytes = 200;
    const QByteArray picture = rb::reader::EncodePictureAnswer(p);
    QVERIFY(rb::reader::DecodeAnswer(picture));
    for (const QByteArray &whole : {facts, picture, rb::reader::EncodeFacts({"a.jpg", "b.jpg"}, 0, 2)})
      for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        QVERIFY(!rb::reader::DecodeAnswer(whole.left(cut)));
        QVERIFY(!rb::reader::DecodeRequest(whole.left(cut)));
      }
    p.bytes = 199;  // less than its rows
    QVERIFY(!rb::reader::DecodeAnswer(rb::reader::EncodePictureAnswer(p)));
    QRandomGenerator random(1);
    for (int i = 0; i < 5000; ++i) {
      QByteArray noise(random.bounded(1, 80), '\0');
      for (char &c : noise) c = char(random.bounded(256));
      noise[0] = char(random.bounded(1, 4));
      if (const auto a = rb::reader::DecodeAnswer(noise);
          a && a->kind == rb::reader::AnswerKind::Picture && a->picture.status == ReadStatus::Read)
        QVERIFY(rb::reader::ExpectedBlockBytes(a->picture) > 0);
      rb::reader::DecodeRequest(noise);
    }
  }

  // The files exiv2 0.27.6 crashes on, aborts in or loops in for minutes, each under a
  // JPEG's name among good JPEGs, through the program's reader: the good ones get their
  // dates, the hostile ones none, and the whole batch ends within its deadlines.
  void hostileMediaAmongGoodPictures() {
    const QDir media(HostileMedia());
    const QStringList hostile =
        media.entryList({QStringLiteral("*.mp4"), QStringLiteral("*.mov")}, QDir::Files);
    if (hostile.isEmpty()) QSKIP(qPrintable(QStringLiteral("no hostile media at ") + media.path()));
    TestDir dir;
    std::vector<QByteArray> names;
    std::vector<int> goodAt;
    const QByteArray jpeg = rbtest::smallJpeg();
    int hostileIndex = 0;
    for (int k = 0; k < 40; ++k) {
      const QByteArray name = "IMG_" + QByteArray::number(1000 + k) + ".jpg";
      if (k % 3 == 1 && hostileIndex < hostile.size()) {
        QVERIFY(QFile::copy(media.filePath(hostile[hostileIndex++]), dir.file(QString::fromLatin1(name))));
        goodAt.push_back(-1);
      } else {
        const std::string at = QDateTime(QDate(2023, 7, 1), QTime(10, 0))
                                   .addSecs(k)
                                   .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                                   .toStdString();
        dir.write(QString::fromLatin1(name), rbtest::jpegWithExif(jpeg, {.original = at}));
        goodAt.push_back(k);
      }
      names.push_back(name);
    }
    QCOMPARE(hostileIndex, int(hostile.size()));
    ReaderPool pool(Reader);
    QElapsedTimer timer;
    timer.start();
    const std::vector<FileFacts> facts = pool.Facts(rbtest::OpenedFolder(dir.path()), names);
    QVERIFY2(timer.elapsed() < qint64(hostile.size()) * 2000 + 15'000,
             qPrintable(QString::number(timer.elapsed())));
    for (size_t i = 0; i < names.size(); ++i) {
      if (goodAt[i] < 0) {
        QVERIFY2(facts[i].status != ReadStatus::Read,
                 qPrintable(QString::fromLatin1(names[i]) + Described(facts[i])));
        continue;
      }
      QVERIFY2(
          facts[i].status == ReadStatus::Read &&
              facts[i].takenNs == rbtest::LocalNs("2023-07-01 10:00:00") + qint64(goodAt[i]) * 1'000'000'000,
          qPrintable(QString::fromLatin1(names[i]) + Described(facts[i])));
    }
  }

  // Each kind of picture a camera or a phone writes, made here with its date written by
  // exiftool, gives that date and says which tag it came from.
  void eachKindGivesItsDate_data() {
    QTest::addColumn<QByteArray>("recipe");
    QTest::addColumn<QString>("name");
    QTest::addColumn<DateTag>("tag");
    QTest::addColumn<qint64>("fraction");
    const qint64 sub = 789'000'000;
    QTest::newRow("JPEG") << QByteArray("jpeg") << QStringLiteral("a.jpg") << DateTag::Original << sub;
    QTest::newRow("JPEG, digitized only")
        << QByteArray("jpeg digitized") << QStringLiteral("b.jpg") << DateTag::Digitized << sub;
    QTest::newRow("HEIC") << QByteArray("heic") << QStringLiteral("c.HEIC") << DateTag::Original << sub;
    QTest::newRow("HEIC of tiles") << QByteArray("heic of tiles") << QStringLiteral("d.heic")
                                   << DateTag::Original << sub;
    QTest::newRow("AVIF") << QByteArray("avif") << QStringLiteral("e.avif") << DateTag::Original << sub;
    QTest::newRow("PNG, eXIf") << QByteArray("png eXIf") << QStringLiteral("f.png") << DateTag::Original
                               << sub;
    QTest::newRow("PNG, XMP") << QByteArray("png XMP") << QStringLiteral("g.png") << DateTag::XmpOriginal
                              << sub;
    QTest::newRow("WebP") << QByteArray("webp") << QStringLiteral("h.webp") << DateTag::Original << sub;
    QTest::newRow("TIFF") << QByteArray("tiff") << QStringLiteral("i.tif") << DateTag::Original << sub;
    QTest::newRow("RAW as .CR2") << QByteArray("raw") << QStringLiteral("j.CR2") << DateTag::Original << sub;
    QTest::newRow("RAW as .NEF") << QByteArray("raw") << QStringLiteral("k.NEF") << DateTag::Original << sub;
    QTest::newRow("RAW as .DNG") << QByteArray("raw") << QStringLiteral("l.dng") << DateTag::Original << sub;
    QTest::newRow("CR3") << QByteArray("cr3") << QStringLiteral("m.CR3") << DateTag::Original << sub;
  }
  void eachKindGivesItsDate() {
    QFETCH(QByteArray, recipe);
    QFETCH(QString, name);
    QFETCH(DateTag, tag);
    QFETCH(qint64, fraction);
    TestDir dir;
    QString why;
    if (!rbtest::MakeKind(recipe, dir.file(name), &why))
      QSKIP(qPrintable(QStringLiteral("cannot make the file: ") + why));
    const FileFacts got = m_reader->Facts(rbtest::OpenedFolder(dir.path()), {name.toUtf8()}).front();
    QVERIFY2(got.status == ReadStatus::Read && got.tag == tag &&
                 got.takenNs == rbtest::LocalNs("2021-02-03 04:05:06", fraction),
             qPrintable(Described(got)));
  }

  // A HEIC's boxes cut short or with bytes changed (where the boxes the dates are found
  // by lie, ahead of the picture's data): every file is answered, and a date that still
  // comes back is the file's own, never one read from the wrong place.
  void brokenHeicBoxesGiveNoWrongDate() {
    TestDir dir;
    QString why;
    const QString made = dir.file(QStringLiteral("made.heic"));
    if (!rbtest::MakeKind("heic", made, &why)) QSKIP(qPrintable(why));
    QFile f(made);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray heic = f.readAll();
    // The top-level boxes before the picture's data: ftyp and meta.
    qint64 boxesEnd = 0;
    while (boxesEnd + 8 <= heic.size() && heic.mid(boxesEnd + 4, 4) != "mdat")
      boxesEnd += qFromBigEndian<quint32>(heic.constData() + boxesEnd);
    QVERIFY(boxesEnd > 0 && boxesEnd < heic.size());
    std::vector<QByteArray> names;
    for (int k = 1; k < 40; ++k) {
      names.push_back("cut" + QByteArray::number(k) + ".heic");
      dir.write(QString::fromLatin1(names.back()), heic.left(heic.size() * k / 40));
    }
    for (int seed = 0; seed < 200; ++seed) {
      QRandomGenerator random{quint32(seed)};
      QByteArray changed = heic;
      for (int i = random.bounded(1, 6); i > 0; --i)
        changed[qsizetype(random.bounded(8, int(boxesEnd)))] = char(random.bounded(256));
      names.push_back("changed" + QByteArray::number(seed) + ".heic");
      dir.write(QString::fromLatin1(names.back()), changed);
    }
    const std::vector<FileFacts> facts = m_reader->Facts(rbtest::OpenedFolder(dir.path()), names);
    QCOMPARE(facts.size(), names.size());
    int dated = 0;
    for (size_t i = 0; i < names.size(); ++i) {
      if (facts[i].status != ReadStatus::Read) continue;
      ++dated;
      QVERIFY2(facts[i].takenNs == rbtest::LocalNs("2021-02-03 04:05:06", 789'000'000),
               qPrintable(QString::fromLatin1(names[i]) + Described(facts[i])));
    }
    qInfo("%d of %d broken HEIC files still gave their date", dated, int(names.size()));
  }

  // The camera: make, model and the body's serial number, as exiftool writes them.
  void theCameraOfAPhoto() {
    TestDir dir;
    const QString path = dir.write(QStringLiteral("cam.jpg"), Jpeg(rbtest::photoLike(64, 48, 2)));
    QString why;
    if (!rbtest::RunTool(
            QStringLiteral("exiftool"),
            {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Canon"),
             QStringLiteral("-Model=Canon EOS R5"), QStringLiteral("-SerialNumber=052021001234"), path},
            &why))
      QSKIP(qPrintable(why));
    const FileFacts got = m_reader->Facts(rbtest::OpenedFolder(dir.path()), {"cam.jpg"}).front();
    QCOMPARE(got.status, ReadStatus::NoMetadata);
    QCOMPARE(got.make, QStringLiteral("Canon"));
    QCOMPARE(got.model, QStringLiteral("Canon EOS R5"));
    QCOMPARE(got.serial, QStringLiteral("052021001234"));
  }

  // A HEIC's pixels as libheif decodes them, of a picture of known colours; for a box a
  // quarter of its size, shrunk in the reader, the natural size still told.
  void heicPixels() {
    TestDir dir;
    const QString png = dir.file(QStringLiteral("two.png"));
    QVERIFY(TwoColours(256, 128, qRgb(230, 20, 20), qRgb(20, 20, 230)).save(png));
    QString why;
    if (!rbtest::RunTool(QStringLiteral("heif-enc"),
                         {QStringLiteral("-q"), QStringLiteral("90"), QStringLiteral("-o"),
                          dir.file(QStringLiteral("two.heic")), png},
                         &why))
      QSKIP(qPrintable(why));
    const FolderHandle folder = rbtest::OpenedFolder(dir.path());
    const PictureAnswer whole = m_reader->Picture(folder, "two.heic", QSize());
    QVERIFY2(whole.facts.status == ReadStatus::Read, qPrintable(QString::number(int(whole.facts.cause))));
    QCOMPARE(whole.facts.layout, rb::reader::PixelLayout::Rgba8888);
    QCOMPARE(QSize(whole.facts.naturalWidth, whole.facts.naturalHeight), QSize(256, 128));
    const QImage image = rb::readers::ReaderImage(whole);
    QCOMPARE(image.size(), QSize(256, 128));
    QVERIFY2(rbtest::near(image.pixel(40, 64), QColor(230, 20, 20), 12),
             qPrintable(QString::number(image.pixel(40, 64), 16)));
    QVERIFY2(rbtest::near(image.pixel(216, 64), QColor(20, 20, 230), 12),
             qPrintable(QString::number(image.pixel(216, 64), 16)));

    const PictureAnswer small = m_reader->Picture(folder, "two.heic", QSize(64, 32));
    QCOMPARE(QSize(small.facts.width, small.facts.height), QSize(64, 32));
    QCOMPARE(QSize(small.facts.naturalWidth, small.facts.naturalHeight), QSize(256, 128));
    const QImage shrunk = rb::readers::ReaderImage(small);
    QVERIFY(rbtest::near(shrunk.pixel(10, 16), QColor(230, 20, 20), 12));
    QVERIFY(rbtest::near(shrunk.pixel(54, 16), QColor(20, 20, 230), 12));
  }

  // A RAW's largest preview (not its thumbnail), turned upright by the RAW's orientation:
  // stored 96 × 64 with red at the top left, a quarter turn clockwise puts the red at the
  // top right of 64 × 96.
  void rawPreviewUpright() {
    TestDir dir;
    QImage stored(96, 64, QImage::Format_RGB32);
    stored.fill(qRgb(20, 20, 230));
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) stored.setPixel(x, y, qRgb(230, 20, 20));
    dir.write(
        QStringLiteral("DSC_0001.NEF"),
        rbtest::RawLikeTiff(Jpeg(stored), Jpeg(TwoColours(24, 16, qRgb(0, 200, 0), qRgb(0, 200, 0))), 6));
    const PictureAnswer answer = m_reader->Picture(rbtest::OpenedFolder(dir.path()), "DSC_0001.NEF", QSize());
    QVERIFY2(answer.facts.status == ReadStatus::Read, qPrintable(QString::number(int(answer.facts.cause))));
    QCOMPARE(answer.facts.layout, rb::reader::PixelLayout::Encoded);
    QCOMPARE(answer.facts.orientation, quint8(6));
    QCOMPARE(QSize(answer.facts.naturalWidth, answer.facts.naturalHeight), QSize(64, 96));
    const QImage upright = rb::readers::ReaderImage(answer);
    QCOMPARE(upright.size(), QSize(64, 96));
    QVERIFY(rbtest::near(upright.pixel(56, 8), QColor(230, 20, 20), 12));
    QVERIFY(rbtest::near(upright.pixel(8, 8), QColor(20, 20, 230), 12));
    QVERIFY(rbtest::near(upright.pixel(56, 88), QColor(20, 20, 230), 12));

    dir.write(QStringLiteral("plain.tif"), rbtest::BuildTiff({{{rbtest::Ascii(0x010f, "X")}, -1}}, {}));
    QCOMPARE(m_reader->Picture(rbtest::OpenedFolder(dir.path()), "plain.tif", QSize()).facts.cause,
             ReadCause::NoPreview);
  }

  // The window finds its reader beside itself in the build tree, by the same relative path
  // as installed.
  void theReaderLiesBesideTheWindow() {
    QCOMPARE(QFileInfo(rb::readers::ReaderProgramBeside(QFileInfo(QStringLiteral(RENBANKER_EXE)).path()))
                 .canonicalFilePath(),
             QFileInfo(Reader).canonicalFilePath());
  }

  // The window's side loads no metadata or picture library: this process, which links the
  // pool as the window does, has read dates and pictures through it without them; and the
  // window's own executable links neither.
  void theWindowLoadsNoMetadataLibrary() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) QSKIP("this system shows no process's mappings");
    TestDir dir;
    dir.write(QStringLiteral("a.jpg"),
              rbtest::jpegWithExif(rbtest::smallJpeg(), {.original = "2024:05:01 13:45:07"}));
    QVERIFY(m_reader->Facts(rbtest::OpenedFolder(dir.path()), {"a.jpg"}).front().status == ReadStatus::Read);
    const QByteArray mapped = maps.readAll();
    for (const char *library : {"libexiv2", "libheif", "libraw", "libde265"})
      QVERIFY2(!mapped.contains(library), library);

    QString linked;
    QVERIFY(rbtest::RunTool(QStringLiteral("ldd"), {QStringLiteral(RENBANKER_EXE)}, &linked));
    QVERIFY2(!linked.contains(QStringLiteral("libheif")), qPrintable(linked));
    QVERIFY2(!linked.contains(QStringLiteral("libexiv2")), qPrintable(linked));
  }
};

RBTEST_MAIN(TestReaders)
#include "test_readers.moc"
