// The dates pictures were taken, read from real files through the program's reader
// processes: each kind of EXIF block a camera, a phone or a broken writer leaves, the fall
// back to the modified time, and a few hundred hostile blocks that must give no date
// rather than a crash or a hang. Then the session's store of dates: one read per file, a
// changed file read again, a file its reader dies on numbered by its modified time.
#include "ExifJpeg.h"
#include "LocalTimes.h"
#include "TestSupport.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "readers/ReaderPool.h"
#include "rename/TakenDates.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <ctime>

#include <memory>
#include <optional>

using rb::readers::ReaderPool;
using rb::rename::DateSource;
using rb::rename::TakenDate;
using rb::rename::TakenDates;
using rbtest::ExifFields;
using rbtest::TestDir;

namespace {}  // namespace

class TestTakenDates : public QObject {
  Q_OBJECT

  std::unique_ptr<ReaderPool> m_readers;  // the program's reader

  // The date taken of the file at `path`, as the store reads it; none where the file is
  // numbered by its modified time.
  std::optional<qint64> Read(const QString &path) {
    TakenDates dates(*m_readers);
    const QFileInfo file(path);
    const TakenDate got =
        dates.Of(rbtest::OpenedFolder(file.path()), {rb::platform::encodePath(file.fileName())}).front();
    if (!got.fromMetadata()) return std::nullopt;
    return got.ns;
  }

 private slots:
  void initTestCase() { m_readers = std::make_unique<ReaderPool>(QStringLiteral(RB_READER_EXE)); }
  void cleanupTestCase() { m_readers.reset(); }

  // Which date each kind of file gives: none (-1) where the modified time must be used.
  void readsTheDateTaken_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("expected");
    const QByteArray jpeg = rbtest::smallJpeg();
    const auto with = [&](ExifFields f) { return rbtest::jpegWithExif(jpeg, f); };
    QTest::newRow("original") << with({.original = "2024:05:01 13:45:07"})
                              << rbtest::LocalNs("2024-05-01 13:45:07");
    QTest::newRow("original with subseconds")
        << with({.original = "2024:05:01 13:45:07", .originalSub = "25"})
        << rbtest::LocalNs("2024-05-01 13:45:07", 250'000'000);
    QTest::newRow("subseconds of nine digits, and more cut")
        << with({.original = "2024:05:01 13:45:07", .originalSub = "1234567891"})
        << rbtest::LocalNs("2024-05-01 13:45:07", 123'456'789);
    QTest::newRow("original before digitized")
        << with({.original = "2020:01:02 03:04:05", .digitized = "2021:01:01 00:00:00"})
        << rbtest::LocalNs("2020-01-02 03:04:05");
    QTest::newRow("digitized only, its own subseconds")
        << with({.digitized = "2019:12:31 23:59:59", .digitizedSub = "5"})
        << rbtest::LocalNs("2019-12-31 23:59:59", 500'000'000);
    QTest::newRow("original of zeros, digitized used")
        << with({.original = "0000:00:00 00:00:00", .digitized = "2018:06:01 10:00:00"})
        << rbtest::LocalNs("2018-06-01 10:00:00");
    QTest::newRow("zeros only") << with({.original = "0000:00:00 00:00:00"}) << qint64(-1);
    QTest::newRow("blanks") << with({.original = "    :  :     :  :  "}) << qint64(-1);
    QTest::newRow("a 31st of June") << with({.original = "2024:06:31 10:00:00"}) << qint64(-1);
    QTest::newRow("hour 25") << with({.original = "2024:06:01 25:00:00"}) << qint64(-1);
    QTest::newRow("text too short") << with({.original = "2024:06:01"}) << qint64(-1);
    QTest::newRow("EXIF without dates") << with({}) << qint64(-1);
    QTest::newRow("with a maker note and a thumbnail") << with({.original = "2023:03:03 03:03:03",
                                                                .makerNoteBytes = 40000,
                                                                .thumbnail = rbtest::smallJpeg(7)})
                                                       << rbtest::LocalNs("2023-03-03 03:03:03");
    QTest::newRow("no EXIF") << jpeg << qint64(-1);
    // The segment says it is longer than the file: the file ends inside it.
    const QByteArray whole = with({.original = "2024:05:01 13:45:07", .makerNoteBytes = 2000});
    QTest::newRow("EXIF segment cut short") << whole.left(600) << qint64(-1);
    QTest::newRow("EXIF segment's length past its end")
        << rbtest::jpegWithExifPayload(jpeg, rbtest::exifTiff({.original = "2024:05:01 13:45:07"}), 0xfff0)
        << qint64(-1);
    QTest::newRow("empty file") << QByteArray() << qint64(-1);
    QTest::newRow("not a picture") << QByteArray("just some text, not a picture at all") << qint64(-1);
    QTest::newRow("PNG") << rbtest::encodePicture(rbtest::photoLike(8, 8), "png") << qint64(-1);
  }

  void readsTheDateTaken() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, expected);
    TestDir dir;
    const QString path = dir.write(QStringLiteral("IMG_0001.jpg"), file);
    const std::optional<qint64> taken = Read(path);
    if (expected < 0) {
      QVERIFY2(!taken, qPrintable(QString::number(taken.value_or(0))));
    } else {
      QVERIFY(taken);
      QCOMPARE(*taken, expected);
    }
  }

  // A camera that keeps standard time writes times the local clocks skip on the night
  // summer time starts: such a time is read with the offset before the jump, not lost to
  // the modified time. The zone is a POSIX rule (central Europe), which needs no zone files.
  void aTimeTheClocksSkipIsStillADate() {
    const QByteArray zone = qgetenv("TZ");
    const auto restore = qScopeGuard([&] {
      zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
      tzset();
    });
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    ReaderPool readers(QStringLiteral(RB_READER_EXE));  // its readers in that zone too
    TestDir dir;
    const auto takenAt = [&](const char *text) -> std::optional<qint64> {
      dir.write(QStringLiteral("IMG_0001.jpg"),
                rbtest::jpegWithExif(rbtest::smallJpeg(), {.original = text}));
      const TakenDate got = TakenDates(readers)
                                .Of(rbtest::OpenedFolder(dir.path()),
                                    {rb::platform::encodePath(QStringLiteral("IMG_0001.jpg"))})
                                .front();
      if (!got.fromMetadata()) return std::nullopt;
      return got.ns / 1'000'000;
    };
    const auto utc = [](int hour, int minute) {
      return QDateTime(QDate(2024, 3, 31), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
    };
    QCOMPARE(takenAt("2024:03:31 01:59:00"), std::optional<qint64>(utc(0, 59)));
    QCOMPARE(takenAt("2024:03:31 02:30:00"), std::optional<qint64>(utc(1, 30)));  // skipped
    QCOMPARE(takenAt("2024:03:31 03:00:00"), std::optional<qint64>(utc(1, 0)));
  }

  // Hostile blocks, seeded so a failure can be run again: random bytes where the block
  // goes, random bytes behind a valid TIFF header, and real blocks with bytes changed.
  // Each read must come back; a date it still finds must be a real one.
  void hostileBlocksGiveNoDateOrARealOne() {
    TestDir dir;
    const QByteArray jpeg = rbtest::smallJpeg();
    const QByteArray real = rbtest::exifTiff({.original = "2024:05:01 13:45:07",
                                              .originalSub = "5",
                                              .digitized = "2024:05:01 13:45:08",
                                              .makerNoteBytes = 300,
                                              .thumbnail = rbtest::smallJpeg(3)});
    constexpr int Cases = 400;
    int dated = 0;
    for (int seed = 0; seed < Cases; ++seed) {
      QRandomGenerator random{quint32(seed)};
      QByteArray payload;
      switch (seed % 3) {
        case 0:
          payload.resize(random.bounded(1, 3000));
          for (char &c : payload) c = char(random.bounded(256));
          break;
        case 1:
          payload = QByteArray("II*\0\x08\0\0\0", 8);
          for (int i = random.bounded(1, 2000); i > 0; --i) payload += char(random.bounded(256));
          break;
        default:
          payload = real;
          for (int i = random.bounded(1, 12); i > 0; --i)
            payload[random.bounded(int(payload.size()))] = char(random.bounded(256));
          if (random.bounded(4) == 0) payload.truncate(random.bounded(int(payload.size())));
          break;
      }
      const QString path =
          dir.write(QStringLiteral("fuzz%1.jpg").arg(seed), rbtest::jpegWithExifPayload(jpeg, payload));
      const std::optional<qint64> taken = Read(path);
      if (!taken) continue;
      ++dated;
      const QDateTime at = QDateTime::fromMSecsSinceEpoch(*taken / 1'000'000);
      QVERIFY2(at.isValid() && at.date().year() >= 1 && at.date().year() <= 9999, qPrintable(path));
    }
    qInfo("%d of %d hostile blocks still gave a date", dated, Cases);
  }

  // The store reads each file once per identity: a second look reads nothing, a file whose
  // content or time changed is read again; files without a date get their modified time.
  void storeReadsEachFileOnce() {
    TestDir dir;
    const QByteArray jpeg = rbtest::smallJpeg();
    dir.write(QStringLiteral("a.jpg"), rbtest::jpegWithExif(jpeg, {.original = "2024:05:01 13:45:07"}));
    dir.write(QStringLiteral("b.jpg"), jpeg);
    const QDateTime bTime = QDateTime::fromString(QStringLiteral("2020-02-02T02:02:02.5"), Qt::ISODateWithMs);
    rbtest::SetModified(dir.file(QStringLiteral("b.jpg")), bTime);
    dir.write(QStringLiteral("c.jpg"), rbtest::jpegWithExif(jpeg, {.original = "2010:10:10 10:10:10"}));
    const rb::platform::FolderHandle folder = rbtest::OpenedFolder(dir.path());
    const std::vector<QByteArray> names = {"c.jpg", "a.jpg", "b.jpg", "missing.jpg"};
    TakenDates dates(*m_readers);
    const auto check = [&](const std::vector<TakenDate> &got) {
      QCOMPARE(got.size(), size_t(4));
      QCOMPARE(got[0].ns, rbtest::LocalNs("2010-10-10 10:10:10"));
      QCOMPARE(int(got[0].source), int(DateSource::Taken));
      QCOMPARE(got[1].ns, rbtest::LocalNs("2024-05-01 13:45:07"));
      QCOMPARE(got[2].ns, bTime.toMSecsSinceEpoch() * 1'000'000);
      QCOMPARE(int(got[2].source), int(DateSource::Modified));
      QCOMPARE(int(got[3].source), int(DateSource::Modified));
    };
    check(dates.Of(folder, names));
    QCOMPARE(dates.reads(), size_t(3));
    check(dates.Of(folder, names));
    QCOMPARE(dates.reads(), size_t(3));
    dir.write(QStringLiteral("a.jpg"), rbtest::jpegWithExif(jpeg, {.original = "2025:01:01 00:00:00"}));
    // Changed as an editor changes it: the same size, a later time (set, as the layer may
    // count time coarser than the two writes lie apart).
    rbtest::SetModified(dir.file(QStringLiteral("a.jpg")), QDateTime::currentDateTime().addSecs(5));
    const std::vector<TakenDate> again = dates.Of(folder, {"a.jpg", "c.jpg"});
    QCOMPARE(dates.reads(), size_t(4));
    QCOMPARE(again[0].ns, rbtest::LocalNs("2025-01-01 00:00:00"));
  }

  // Where each date came from, and the camera, as the store hands them on: the date taken,
  // else the one digitised; a file without either its modified time; a file that is no
  // picture its modified time too, marked unreadable.
  void whereEachDateCameFrom() {
    TestDir dir;
    const QByteArray jpeg = rbtest::smallJpeg();
    dir.write(QStringLiteral("o.jpg"), rbtest::jpegWithExif(jpeg, {.original = "2024:05:01 13:45:07",
                                                                   .digitized = "2024:05:01 13:45:09",
                                                                   .make = "Canon",
                                                                   .model = "Canon EOS R5"}));
    dir.write(QStringLiteral("d.jpg"), rbtest::jpegWithExif(jpeg, {.digitized = "2019:12:31 23:59:59"}));
    dir.write(QStringLiteral("n.jpg"), jpeg);
    dir.write(QStringLiteral("t.jpg"), "only some text, under a picture's name");
    const QDateTime modified = QDateTime::fromString(QStringLiteral("2020-02-02T02:02:02"), Qt::ISODate);
    for (const char *name : {"n.jpg", "t.jpg"})
      rbtest::SetModified(dir.file(QString::fromLatin1(name)), modified);
    const qint64 modifiedNs = modified.toMSecsSinceEpoch() * 1'000'000;
    TakenDates dates(*m_readers);
    const std::vector<TakenDate> got =
        dates.Of(rbtest::OpenedFolder(dir.path()), {"o.jpg", "d.jpg", "n.jpg", "t.jpg"});
    QCOMPARE(int(got[0].source), int(DateSource::Taken));
    QCOMPARE(got[0].ns, rbtest::LocalNs("2024-05-01 13:45:07"));
    QCOMPARE(got[0].make, QStringLiteral("Canon"));
    QCOMPARE(got[0].model, QStringLiteral("Canon EOS R5"));
    QCOMPARE(int(got[1].source), int(DateSource::Digitized));
    QCOMPARE(got[1].ns, rbtest::LocalNs("2019-12-31 23:59:59"));
    QCOMPARE(int(got[2].source), int(DateSource::Modified));
    QCOMPARE(got[2].ns, modifiedNs);
    QCOMPARE(int(got[3].source), int(DateSource::Unreadable));
    QCOMPARE(got[3].ns, modifiedNs);
  }

  // A reader that crashes, aborts or never answers on a file costs that file: it is
  // numbered by its modified time, marked unreadable, and kept so for the session like
  // any other answer. An answer that says nothing of the file (no reader could start) is
  // asked again the next time.
  void aReaderThatDiesCostsOneFile() {
    TestDir dir;
    const QDateTime modified = QDateTime::fromString(QStringLiteral("2021-03-03T03:03:03"), Qt::ISODate);
    const std::vector<QByteArray> names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
    const QList<QByteArray> contents = {"date 2024:05:01 08:00:01", "crash", "hang", "abort",
                                        "date 2024:05:01 08:00:02"};
    for (size_t i = 0; i < names.size(); ++i) {
      const QString path = dir.write(QString::fromLatin1(names[i]), contents[qsizetype(i)]);
      rbtest::SetModified(path, modified);
    }
    rb::readers::ReaderPoolOptions quick;
    quick.readers = 2;
    quick.deadlineMs = 700;
    ReaderPool standIn(QStringLiteral(STANDIN_EXE), quick);
    TakenDates dates(standIn);
    const rb::platform::FolderHandle folder = rbtest::OpenedFolder(dir.path());
    const auto check = [&](const std::vector<TakenDate> &got) {
      QCOMPARE(got[0].ns, rbtest::LocalNs("2024-05-01 08:00:01"));
      QCOMPARE(got[4].ns, rbtest::LocalNs("2024-05-01 08:00:02"));
      for (const size_t i : {1, 2, 3}) {
        QVERIFY2(got[i].source == DateSource::Unreadable, names[i].constData());
        QCOMPARE(got[i].ns, modified.toMSecsSinceEpoch() * 1'000'000);
      }
    };
    check(dates.Of(folder, names));
    QCOMPARE(dates.reads(), size_t(5));
    check(dates.Of(folder, names));
    QCOMPARE(dates.reads(), size_t(5));

    ReaderPool none(dir.file(QStringLiteral("no-such-reader")), quick);
    TakenDates unread(none);
    QCOMPARE(int(unread.Of(folder, {"a.jpg"}).front().source), int(DateSource::Unreadable));
    QCOMPARE(int(unread.Of(folder, {"a.jpg"}).front().source), int(DateSource::Unreadable));
    QCOMPARE(unread.reads(), size_t(2));
  }

  // Many files on the store's threads come back each in its own place.
  void manyFilesKeepTheirPlaces() {
    TestDir dir;
    const QByteArray jpeg = rbtest::smallJpeg();
    std::vector<QByteArray> names;
    for (int i = 0; i < 300; ++i) {
      const QString name = QStringLiteral("p%1.jpg").arg(i);
      dir.write(name, rbtest::jpegWithExif(jpeg, {.original = QStringLiteral("2001:01:01 00:%1:%2")
                                                                  .arg(i / 60, 2, 10, QLatin1Char('0'))
                                                                  .arg(i % 60, 2, 10, QLatin1Char('0'))
                                                                  .toStdString()}));
      names.push_back(name.toUtf8());
    }
    TakenDates dates(*m_readers);
    const std::vector<TakenDate> got = dates.Of(rbtest::OpenedFolder(dir.path()), names);
    for (int i = 0; i < 300; ++i)
      QCOMPARE(got[size_t(i)].ns, rbtest::LocalNs("2001-01-01 00:00:00") + qint64(i) * 1'000'000'000);
  }
};

RBTEST_MAIN(TestTakenDates)
#include "test_takendates.moc"
