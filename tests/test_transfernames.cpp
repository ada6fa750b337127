// The names a transfer gives where a name is taken, and the names a volume refuses.
#include "platform/FolderHandle.h"
#include "transfer/TransferNames.h"

#include <QtTest>

using namespace rb::transfer;

// Checks, without touching a disk, how a transfer renames around a taken name and which names it
// refuses for a volume. The table tests pair a _data slot, which fills the rows, with the slot of
// the same name, which Qt Test runs once per row. Names travel as QByteArray because a file name
// may hold bytes that are no valid UTF-8, while the refusals are QString texts for the user. The
// slots share no state, so their order does not matter.
class TestTransferNames : public QObject {
  Q_OBJECT

 private slots:
  void names_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("second");  // both kept, the first free number
    QTest::addColumn<QByteArray>("copy");    // a copy onto itself
    QTest::addColumn<QByteArray>("copy2");
    QTest::newRow("picture") << QByteArray("photo.jpg") << QByteArray("photo (2).jpg")
                             << QStringLiteral("photo - コピー.jpg").toUtf8()
                             << QStringLiteral("photo - コピー (2).jpg").toUtf8();
    QTest::newRow("no extension") << QByteArray("README") << QByteArray("README (2)")
                                  << QStringLiteral("README - コピー").toUtf8()
                                  << QStringLiteral("README - コピー (2)").toUtf8();
    QTest::newRow("a dot name") << QByteArray(".hidden") << QByteArray(".hidden (2)")
                                << QStringLiteral(".hidden - コピー").toUtf8()
                                << QStringLiteral(".hidden - コピー (2)").toUtf8();
    // Only the last extension is split off, so the number lands between "a.tar" and ".gz".
    QTest::newRow("two dots") << QByteArray("a.tar.gz") << QByteArray("a.tar (2).gz")
                              << QStringLiteral("a.tar - コピー.gz").toUtf8()
                              << QStringLiteral("a.tar - コピー (2).gz").toUtf8();
    // The \xff byte must come through unchanged, so the expected names are joined as bytes;
    // passing it through a QString would replace it.
    QTest::newRow("bytes that are not text")
        << QByteArray("p\xff.jpg") << QByteArray("p\xff (2).jpg")
        << QByteArray("p\xff") + QStringLiteral(" - コピー.jpg").toUtf8()
        << QByteArray("p\xff") + QStringLiteral(" - コピー (2).jpg").toUtf8();
  }
  void names() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, copy);
    QFETCH(QByteArray, copy2);
    QCOMPARE(NumberedName(name, 2), second);
    // The first copy carries no number; counting shows from 2 on, as in " (2)".
    QCOMPARE(CopyName(name, 1), copy);
    QCOMPARE(CopyName(name, 2), copy2);
  }

  void firstFree() {
    const QList<QByteArray> taken{"a (2).jpg", "a (3).jpg"};
    const auto isTaken = [&](const QByteArray &n) { return taken.contains(n); };
    // The search starts at 2, finds 2 and 3 taken and stops at 4.
    QCOMPARE(FirstFreeName([](int k) { return NumberedName("a.jpg", k); }, 2, isTaken),
             QByteArray("a (4).jpg"));
    // With each candidate taken, the search must give up and answer with an empty name, which a
    // caller has to tell from a usable one.
    QCOMPARE(FirstFreeName([](int k) { return NumberedName("a.jpg", k); }, 2,
                           [](const QByteArray &) { return true; }),
             QByteArray());  // never an endless search
  }

  void refusals_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("fat");
    QTest::addColumn<QString>("refusal");  // "" taken; else the start of the cause
    QTest::newRow("plain, FAT") << QByteArray("a.jpg") << true << QString();
    QTest::newRow("Japanese, FAT") << QStringLiteral("写真.jpg").toUtf8() << true << QString();
    QTest::newRow("colon, FAT") << QByteArray("a:b.jpg") << true
                                << QStringLiteral("このボリュームでは名前に「:」");
    QTest::newRow("colon, other") << QByteArray("a:b.jpg") << false << QString();
    QTest::newRow("a control character, FAT")
        << QByteArray("a\x01.jpg") << true << QStringLiteral("このボリュームでは名前に「U+0001」");
    QTest::newRow("not text, FAT") << QByteArray("a\xff.jpg") << true
                                   << QStringLiteral("名前に文字として読めない");
    QTest::newRow("not text, other") << QByteArray("a\xff.jpg") << false << QString();
    // The FAT rules count characters, not bytes: 251 + 4 for ".jpg" makes 255, which passes
    // although it is 757 bytes in UTF-8.
    QTest::newRow("255 Japanese characters, FAT")
        << QString(251, QChar(0x5199)).append(QStringLiteral(".jpg")).toUtf8() << true << QString();
    QTest::newRow("256 Japanese characters, FAT")
        << QString(252, QChar(0x5199)).append(QStringLiteral(".jpg")).toUtf8() << true
        << QStringLiteral("名前が長すぎます（256 文字");
    // What no volume takes, as the rename and the new folder refuse it.
    QTest::newRow("slash, other") << QByteArray("a/b.jpg") << false
                                  << QStringLiteral("名前に「/」は使えません");
    // The explicit length 7 keeps the bytes after the NUL; without it the array would end at "a".
    QTest::newRow("NUL, FAT") << QByteArray("a\0b.jpg", 7) << true << QStringLiteral("名前に NUL 文字");
    QTest::newRow("dot, other") << QByteArray(".") << false << QStringLiteral("「.」と「..」は");
    QTest::newRow("two dots, FAT") << QByteArray("..") << true << QStringLiteral("「.」と「..」は");
    QTest::newRow("three dots, other") << QByteArray("...") << false << QString();
    QTest::newRow("hidden name, other") << QByteArray(".profile") << false << QString();
    // Without the FAT rules bytes count: 86 * 3 + 4 = 262, though the name has just 90 characters.
    QTest::newRow("86 Japanese characters, other: 262 bytes")
        << QString(86, QChar(0x5199)).append(QStringLiteral(".jpg")).toUtf8() << false
        << QStringLiteral("名前が長すぎます（262 バイト");
  }
  void refusals() {
    QFETCH(QByteArray, name);
    QFETCH(bool, fat);
    QFETCH(QString, refusal);
    const rb::platform::NameRules rules =
        fat ? rb::platform::fatFamilyRules(rb::platform::VolumeKind::Fat) : rb::platform::NameRules();
    const QString got = NameRefusal(name, rules);
    // An accepted name needs the exact comparison, since startsWith() with an empty string is true
    // for any text and would hide a wrong refusal.
    if (refusal.isEmpty())
      QCOMPARE(got, QString());
    else
      QVERIFY2(got.startsWith(refusal), qPrintable(got));
  }
};

QTEST_GUILESS_MAIN(TestTransferNames)

#include "test_transfernames.moc"
