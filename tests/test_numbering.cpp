// The numbering row: how its texts become numbers and number texts, the two spin bars
// stepped by real clicks on their arrows, "RESET" and the typing limits.
#include "MainWindowFixture.h"
#include "rename/NumberRules.h"
#include "toolkit/Failure.h"

#include <QScrollBar>

using rbtest::TestDir;
using Window = rbtest::LoadedWindow;

namespace {

enum class Arrow { Upper, Lower };

// A click on one arrow of a spin bar, where the user clicks it.
void clickArrow(rb::ScrollBar *bar, Arrow arrow) {
  QScrollBar *qbar = bar->bar();
  const int x = qbar->width() / 2;
  const QPoint at(x, arrow == Arrow::Upper ? 2 : qbar->height() - 3);
  QTest::mouseClick(qbar, Qt::LeftButton, Qt::NoModifier, at);
}

// Typing, one key per character (Japanese text included, as an input method commits it).
void type(QWidget *box, const QString &text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace

Q_DECLARE_METATYPE(Arrow)

class TestNumbering : public QObject {
  Q_OBJECT

 private slots:
  void init() { rbtest::ClearStoredFolders(); }

  // ---- number rules: start text and digit text to the first file's number text ----

  void firstNumberText_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("text");     // the first file's number text, when no failure
    QTest::addColumn<int>("failure");      // 0: none
    QTest::addColumn<QString>("failsAt");  // "start", "digits", "pattern" or "number"

    auto ok = [](const char *name, const char *start, const char *digits, const char *text) {
      QTest::newRow(name) << QString::fromUtf8(start) << QString::fromUtf8(digits) << QString::fromUtf8(text)
                          << 0 << QString();
    };
    auto fails = [](const char *name, const char *start, const char *digits, int number, const char *at) {
      QTest::newRow(name) << QString::fromUtf8(start) << QString::fromUtf8(digits) << QString() << number
                          << QString::fromLatin1(at);
    };
    ok("1, 3 digits", "1", "3", "001");
    ok("2.5: 1.5 rounds to 2", "2.5", "1", "3");
    ok("3.5: 2.5 rounds to 2", "3.5", "1", "3");
    ok("0 gives 000", "0", "3", "000");
    ok("-5: sign before the padding", "-5", "3", "-005");
    ok("32767 is the last number", "32767", "2", "32767");
    ok("-32767", "-32767", "1", "-32767");
    ok("spaces around", " 12 ", "2", "12");
    ok("exponent", "1e3", "1", "1000");
    fails("32768 fails at the first number", "32768", "2", rb::Failure::Overflow, "number");
    fails("40000 fails at once", "40000", "2", rb::Failure::Overflow, "start");
    fails("-32768 fails at once", "-32768", "2", rb::Failure::Overflow, "start");
    fails("empty start", "", "2", rb::Failure::TypeMismatch, "start");
    fails("start abc", "abc", "2", rb::Failure::TypeMismatch, "start");
    ok("0 digits: plain decimal", "7", "0", "7");
    ok("0 digits, negative", "-7", "0", "-7");
    ok("1 digit", "7", "1", "7");
    ok("2 digits, longer number not cut", "123", "2", "123");
    ok("15 digits pad", "7", "15", "000000000000007");
    ok("2.5 digits round to 2", "7", "2.5", "07");
    ok("3.5 digits round to 4", "7", "3.5", "0007");
    fails("-1 digits", "7", "-1", rb::Failure::InvalidArgument, "pattern");
    fails("empty digits", "7", "", rb::Failure::TypeMismatch, "digits");
    fails("digits abc", "7", "abc", rb::Failure::TypeMismatch, "digits");
    fails("digits beyond 32 bits", "7", "3000000000", rb::Failure::Overflow, "digits");
  }

  void firstNumberText() {
    QFETCH(QString, start);
    QFETCH(QString, digits);
    QFETCH(QString, text);
    QFETCH(int, failure);
    QFETCH(QString, failsAt);
    using namespace rb::rename;
    QString stage = QStringLiteral("start");
    try {
      const qint16 current = StartCurrentNumber(start);
      stage = QStringLiteral("digits");
      const qint32 count = DigitCountFromText(digits);
      stage = QStringLiteral("pattern");
      const int width = NumberPatternWidth(count);
      stage = QStringLiteral("number");
      const qint16 first = NextNumber(current, QStringLiteral("a.jpg"));
      QCOMPARE(failure, 0);
      QCOMPARE(NumberText(first, width), text);
      char buffer[NumberTextRoom];  // the form a run's names are written with
      QCOMPARE(QString(NumberText(first, width, buffer)), text);
    } catch (const rb::Failure &f) {
      QVERIFY2(failure != 0, qPrintable(f.description()));
      QCOMPARE(f.number(), failure);
      QCOMPARE(stage, failsAt);
      QVERIFY(!f.description().isEmpty());
    }
  }

  // ---- the spin bars ----

  void spinBars_data() {
    QTest::addColumn<bool>("digitBar");  // false: the start-number bar
    QTest::addColumn<int>("from");
    QTest::addColumn<Arrow>("arrow");
    QTest::addColumn<int>("to");
    QTest::newRow("start: upper arrow raises") << false << 1 << Arrow::Upper << 2;
    QTest::newRow("start: lower arrow lowers") << false << 2 << Arrow::Lower << 1;
    QTest::newRow("start: stops at 30000") << false << 30000 << Arrow::Upper << 30000;
    QTest::newRow("start: stops at 1") << false << 1 << Arrow::Lower << 1;
    QTest::newRow("digits: upper arrow raises") << true << 2 << Arrow::Upper << 3;
    QTest::newRow("digits: lower arrow lowers") << true << 2 << Arrow::Lower << 1;
    QTest::newRow("digits: stops at 10") << true << 10 << Arrow::Upper << 10;
    QTest::newRow("digits: stops at 1") << true << 1 << Arrow::Lower << 1;
  }

  void spinBars() {
    QFETCH(bool, digitBar);
    QFETCH(int, from);
    QFETCH(Arrow, arrow);
    QFETCH(int, to);
    Window win;
    auto &w = win.w;
    rb::ScrollBar *bar = digitBar ? w.VScrollKetasu : w.VScrollKaishibangou;
    rb::TextBox *text = digitBar ? w.TextKetasu : w.TextKaishibangou;
    bar->setValue(from);
    // Typed text and sentinels show whether Change ran.
    text->setText(QStringLiteral("typed"));
    w.state.CurrentNumber = -99;
    w.state.DigitCount = -99;

    clickArrow(bar, arrow);

    QCOMPARE(bar->Value(), to);
    const bool changed = from != to;
    QCOMPARE(text->Text(), changed ? QString::number(to) : QStringLiteral("typed"));
    if (digitBar) {
      QCOMPARE(w.state.DigitCount, changed ? to : -99);
      QCOMPARE(w.state.CurrentNumber, qint16(-99));
    } else {
      QCOMPARE(int(w.state.CurrentNumber), changed ? to : -99);
      QCOMPARE(w.state.DigitCount, -99);
    }
    QVERIFY(win.messages.shown.isEmpty());
  }

  // A step starts from the bar's own value, not from the typed number.
  void stepStartsFromTheBarNotTheText() {
    Window win;
    auto &w = win.w;
    QCOMPARE(w.VScrollKaishibangou->Value(), 1);
    w.TextKaishibangou->clear();
    type(w.TextKaishibangou, QStringLiteral("40"));
    clickArrow(w.VScrollKaishibangou, Arrow::Upper);
    QCOMPARE(w.TextKaishibangou->Text(), QStringLiteral("2"));
    QCOMPARE(w.state.CurrentNumber, qint16(2));
  }

  // ---- RESET ----

  void reset_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("digits");
    QTest::newRow("bars elsewhere") << 17 << 6;
    QTest::newRow("bars already at 1 and 2") << 1 << 2;
  }

  void reset() {
    QFETCH(int, start);
    QFETCH(int, digits);
    TestDir left, right;
    left.write(QStringLiteral("l1.jpg"));
    right.write(QStringLiteral("r1.jpg"));
    Window win;
    auto &w = win.w;
    w.SetLeftFolder(left.path());
    w.SetRightFolder(right.path());
    w.VScrollKaishibangou->setValue(start);
    w.VScrollKetasu->setValue(digits);
    for (rb::TextBox *t : {w.TextFileHead, w.TextKaishibangou, w.TextKetasu, w.TextRear})
      t->setText(QStringLiteral("xyz"));
    w.state.CurrentNumber = -99;
    w.state.DigitCount = -99;
    w.LabelFileSize2->setCaption(QStringLiteral("1KB"));
    w.LabelFileSize2->show();
    w.Files2.setSelected(0, true);
    left.write(QStringLiteral("l2.jpg"));
    right.write(QStringLiteral("r2.jpg"));

    QTest::mouseClick(w.CmdKaishibanReset, Qt::LeftButton);

    QCOMPARE(w.TextFileHead->Text(), QString());
    QCOMPARE(w.TextKaishibangou->Text(), QStringLiteral("1"));
    QCOMPARE(w.TextKetasu->Text(), QStringLiteral("2"));
    QCOMPARE(w.TextRear->Text(), QString());
    QCOMPARE(w.VScrollKaishibangou->Value(), 1);
    QCOMPARE(w.VScrollKetasu->Value(), 2);
    // The Change handlers ran only for a bar that moved.
    QCOMPARE(int(w.state.CurrentNumber), start == 1 ? -99 : 1);
    QCOMPARE(w.state.DigitCount, digits == 2 ? -99 : 2);
    QVERIFY(!w.LabelFileSize2->isVisibleTo(w.Frame1));
    QCOMPARE(w.Files1.ListCount(), 2);  // both lists re-read from their folders
    QCOMPARE(w.Files2.ListCount(), 2);
    QVERIFY(!w.Files2.Selected(0));
    QVERIFY(win.messages.shown.isEmpty());
  }

  // ---- typing limits ----

  void typingLimits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("start number: 5 characters") << "TextKaishibangou"
                                                << "123456"
                                                << "12345";
    QTest::newRow("head: 15 characters") << "TextFileHead"
                                         << "写真写真写真写真写真写真写真写真"
                                         << "写真写真写真写真写真写真写真写";
    QTest::newRow("digit count: no limit") << "TextKetasu"
                                           << "12345678901234567890"
                                           << "12345678901234567890";
    QTest::newRow("tail: no limit") << "TextRear"
                                    << "_tail_of_twenty_chars"
                                    << "_tail_of_twenty_chars";
  }

  void typingLimits() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Window win;
    const QMap<QString, rb::TextBox *> boxes{{QStringLiteral("TextKaishibangou"), win.w.TextKaishibangou},
                                             {QStringLiteral("TextFileHead"), win.w.TextFileHead},
                                             {QStringLiteral("TextKetasu"), win.w.TextKetasu},
                                             {QStringLiteral("TextRear"), win.w.TextRear}};
    rb::TextBox *text = boxes.value(box);
    QVERIFY(text);
    text->clear();
    type(text, typed);
    QCOMPARE(text->Text(), kept);
  }
};

RBTEST_MAIN(TestNumbering)
#include "test_numbering.moc"
