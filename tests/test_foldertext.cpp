/*
 * Checks text conversions with tables of rows: folder text to its normalized form and full file
 * names, byte lengths to a size text, and typed text to a 16-bit number. Each _data function fills
 * the rows, and Qt Test runs the function of the same name once per row, fetching columns by name,
 * so names and types must agree in both. The rows share no state and touch no files.
 */
#include "platform/NativePath.h"
#include "toolkit/Failure.h"
#include "toolkit/FolderText.h"
#include "toolkit/NumberText.h"
#include "toolkit/SizeText.h"

#include <QtTest>

class TestFolderText : public QObject {
  Q_OBJECT

 private slots:
  void normalizeFolderPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<QString>("fullName");
    // The root normalizes to empty text, and joining a name to that empty text must still give
    // "/a.jpg", not a relative name.
    QTest::newRow("root") << "/"
                          << ""
                          << "/a.jpg";
    QTest::newRow("folder") << "/home/u/photos"
                            << "/home/u/photos"
                            << "/home/u/photos/a.jpg";
    QTest::newRow("trailing separator") << "/media/CARD/"
                                        << "/media/CARD"
                                        << "/media/CARD/a.jpg";
    // A backslash is dropped here as the separator after a drive letter; the rows below keep it
    // where it belongs to a folder's name.
    QTest::newRow("drive root") << "C:\\"
                                << "C:"
                                << "C:/a.jpg";
    QTest::newRow("drive root, forward") << "D:/"
                                         << "D:"
                                         << "D:/a.jpg";
    QTest::newRow("name ending in a backslash") << "/home/u/pics\\"
                                                << "/home/u/pics\\"
                                                << "/home/u/pics\\/a.jpg";
    QTest::newRow("name of backslashes") << "/home/u/\\\\"
                                         << "/home/u/\\\\"
                                         << "/home/u/\\\\/a.jpg";
    QTest::newRow("drive folder") << "C:/work"
                                  << "C:/work"
                                  << "C:/work/a.jpg";
  }
  void normalizeFolderPath() {
    QFETCH(QString, folder);
    QFETCH(QString, normalized);
    QFETCH(QString, fullName);
    QCOMPARE(rb::NormalizeFolderPath(folder), normalized);
    // The one join of a folder and a name gives the same full name from either form.
    QCOMPARE(rb::platform::NativePath::fromText(folder).joined("a.jpg").text(), fullName);
    QCOMPARE(rb::platform::NativePath::fromText(normalized).joined("a.jpg").text(), fullName);
  }

  void fileSizeText_data() {
    QTest::addColumn<QList<qint64>>("lengths");
    QTest::addColumn<QString>("text");
    QTest::newRow("1500 bytes") << QList<qint64>{1500} << "1KB";
    // Each length is cut to whole KB before adding: 1 + 1 + 1 = 3, where the sum of 4500 bytes
    // would give 4.
    QTest::newRow("three of 1500 truncate each") << QList<qint64>{1500, 1500, 1500} << "3KB";
    QTest::newRow("under 1 KB") << QList<qint64>{1023} << "0KB";
    QTest::newRow("nothing") << QList<qint64>{} << "0KB";
    QTest::newRow("1023 KB") << QList<qint64>{1023 * 1024} << "1023KB";
    // From 1024 KB the unit is MB, and a whole number keeps its bare decimal point.
    QTest::newRow("1024 KB keeps the point") << QList<qint64>{1024 * 1024} << "1.MB";
    QTest::newRow("1536 KB") << QList<qint64>{1536 * 1024} << "1.5MB";
    QTest::newRow("1100 KB") << QList<qint64>{1100 * 1024} << "1.07MB";
    QTest::newRow("3 GB file") << QList<qint64>{3LL << 30} << "3072.MB";
    // 5 × 2^40 bytes are 5 × 2^30 KB, more than 32 bits hold, so the KB count must stay 64-bit up
    // to the text.
    QTest::newRow("beyond 32 bits of KB") << QList<qint64>{5LL << 40} << "5242880.MB";
  }
  void fileSizeText() {
    QFETCH(QList<qint64>, lengths);
    QFETCH(QString, text);
    qint64 kb = 0;
    for (qint64 len : lengths) kb += rb::KilobytesOf(len);
    QCOMPARE(rb::FileSizeText(kb), text);
  }

  void numberFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("failure");  // 0: none
    QTest::addColumn<int>("value");    // rounded to 16 bits
    QTest::newRow("plain") << "12" << 0 << 12;
    QTest::newRow("spaces") << " 7 " << 0 << 7;
    // Ties go to the even neighbour: 2.5 gives 2, while 3.5 gives 4.
    QTest::newRow("half to even down") << "2.5" << 0 << 2;
    QTest::newRow("half to even up") << "3.5" << 0 << 4;
    QTest::newRow("negative half") << "-2.5" << 0 << -2;
    QTest::newRow("exponent") << "1e3" << 0 << 1000;
    // In rows that expect a failure the value column is only a filler; the catch branch never
    // compares it.
    QTest::newRow("empty") << "" << int(rb::Failure::TypeMismatch) << 0;
    QTest::newRow("letters") << "abc" << int(rb::Failure::TypeMismatch) << 0;
    QTest::newRow("overflow") << "32768" << int(rb::Failure::Overflow) << 0;
    QTest::newRow("lowest") << "-32768" << 0 << -32768;
  }
  void numberFromText() {
    QFETCH(QString, text);
    QFETCH(int, failure);
    QFETCH(int, value);
    try {
      const qint16 v =
          rb::RoundToInt16(rb::TextToDouble(text, QStringLiteral("開始番号")), QStringLiteral("開始番号"));
      // Reached only when nothing was thrown, so a row that expects a failure stops here.
      QCOMPARE(failure, 0);
      QCOMPARE(int(v), value);
    } catch (const rb::Failure &f) {
      QCOMPARE(f.number(), failure);
      QVERIFY(!f.description().isEmpty());
    }
  }
};

QTEST_GUILESS_MAIN(TestFolderText)
#include "test_foldertext.moc"
