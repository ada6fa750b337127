// The seam for what waits for a person: the real message box and question dialog (its
// answers, keys, check box and extra content; that it fits on the screen whatever the
// text), the scripted double the other tests answer through, and the dispatcher's
// reports of failed handlers.
#include "TestSupport.h"
#include "platform/FileResult.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/Failure.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/MessageText.h"
#include "toolkit/QtMessageSink.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <cerrno>
#include <stdexcept>

using rb::Captions::Cancel;
using rb::Captions::Overwrite;
using rb::Captions::Skip;
using rbtest::RecordingMessages;

namespace {

// Three answers with Enter on index 1 (スキップ) and Esc on index 2 (キャンセル), so Enter, Esc and the
// first button each give a different reply and a test can tell which one took effect. A fresh
// value is returned on each call, so a test may change its copy freely.
rb::Question replaceQuestion() {
  rb::Question q;
  q.kind = QStringLiteral("replace");
  q.text = QStringLiteral("「a.jpg」はすでにあります。上書きしますか？");
  q.title = QStringLiteral("ファイルの上書き");
  q.icon = rb::MessageIcon::Question;
  q.answers = {Overwrite, Skip, Cancel};
  // Indexes into `answers`, so they must stay in range and be set again when the list is changed;
  // scriptedDouble does so for its two-answer question.
  q.enterAnswer = 1;
  q.escapeAnswer = 2;
  q.applyToAll = rb::Captions::ApplyToAll;
  return q;
}

// The real dialog up for `q`; once it shows, `act` works it as the user would. What the
// dialog looked like is kept for the test; a dialog that `act` left open is closed, so
// a fault cannot hang the test.
struct RealAsk {
  // `seen` stays false when no MessageDialog was the active modal widget as the timer fired; the
  // other fields then keep their defaults and mean nothing, so tests of the look check `seen`
  // first.
  bool seen = false, leftOpen = false;
  QString title, text;
  QStringList captions;
  QString defaultCaption;
  QRect frame;
  int textHeight = 0;
  bool textCutOff = false;  // wider than its view: part of a line not shown

  // The dialog blocks inside sink.ask, so the work on it is queued beforehand and runs from the
  // dialog's own event loop. The lambda holds references to this call's arguments, which stay
  // valid because ask has not returned yet when it fires.
  rb::Reply ask(const rb::Question &q, const std::function<void(rb::MessageDialog &)> &act,
                QWidget *parent = nullptr) {
    QTimer::singleShot(0, qApp, [&] {
      // `act` usually closes the dialog, which may then be deleted. The QPointer turns null in
      // that case, which makes the check after `act` possible.
      QPointer<rb::MessageDialog> d = qobject_cast<rb::MessageDialog *>(QApplication::activeModalWidget());
      if (!d) return;
      seen = true;
      title = d->windowTitle();
      text = d->textView()->toPlainText();
      for (QPushButton *b : d->answerButtons()) {
        captions << b->text();
        if (b->isDefault()) defaultCaption = b->text();
      }
      // Measured before `act` runs, since afterwards the dialog may be hidden or gone. The frame
      // includes the window's border and title bar, not just its contents.
      frame = d->frameGeometry();
      textHeight = d->textView()->height();
      // idealWidth is the width the laid-out text really takes. A word that cannot be broken makes
      // it larger than the viewport, which is how a cut-off line is noticed.
      textCutOff = d->textView()->document()->idealWidth() > d->textView()->viewport()->width();
      act(*d);
      // Reached with the dialog still up when `act` gave no closing answer, or when a failed check
      // made it return early. Ending the dialog here lets sink.ask return, and `leftOpen` tells
      // the test that the reply was not the user's.
      if (d && d->isVisible()) {
        leftOpen = true;
        d->done(QDialog::Rejected);
      }
    });
    rb::QtMessageSink sink;
    return sink.ask(parent, q);
  }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the test of the same name. A QFETCH name must match a column name exactly, with the same
// type.
class TestMessages : public QObject {
  Q_OBJECT

 private slots:
  // ---- how a text is made to fit ----

  void fitMessageText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // 10 + 200 + 13 = 223 characters, well over the 100 that a quoted name may keep.
    const QString longName =
        QStringLiteral("/pictures/") + QString(200, QLatin1Char('x')) + QStringLiteral("/IMG_0001.jpg");
    QTest::newRow("short text as it is") << QStringLiteral("「a.jpg」を「b.jpg」に変更できません")
                                         << QStringLiteral("「a.jpg」を「b.jpg」に変更できません");
    // The first 50 characters, the ellipsis and the last 49 make exactly 100. The brackets and the
    // words around them are not counted.
    QTest::newRow("a long name keeps both ends")
        << QStringLiteral("「%1」を開けません").arg(longName)
        << QStringLiteral("「%1…%2」を開けません").arg(longName.left(50), longName.right(49));
    QTest::newRow("two long names, each shortened")
        << QStringLiteral("「%1」を「%1」に").arg(longName)
        << QStringLiteral("「%1…%2」を「%1…%2」に").arg(longName.left(50), longName.right(49));
    // 100 characters come through untouched, so the limit is inclusive: shortening starts at 101.
    QTest::newRow("a name just at the limit") << QStringLiteral("「%1」").arg(QString(100, QLatin1Char('n')))
                                              << QStringLiteral("「%1」").arg(QString(100, QLatin1Char('n')));
    // With no closing 」 there is no name to shorten, so the whole line is cut instead: the bracket
    // and 499 letters, the ellipsis, then 499 letters, 1000 characters in all.
    QTest::newRow("an unclosed quote: the line limit still holds")
        << QStringLiteral("「") + QString(3000, QLatin1Char('y'))
        << QStringLiteral("「") + QString(499, QLatin1Char('y')) + QChar(0x2026) +
               QString(499, QLatin1Char('y'));
    QString many, kept;
    for (int i = 0; i < 100; ++i) many += QStringLiteral("%1\n").arg(i);
    // Drops the last line break; otherwise the text would end in an empty 101st line and the
    // expected tail would be off by one.
    many.chop(1);
    for (int i = 0; i < 20; ++i) kept += QStringLiteral("%1\n").arg(i);
    kept += QChar(0x2026);
    for (int i = 81; i < 100; ++i) kept += QStringLiteral("\n%1").arg(i);
    QTest::newRow("many lines: the middle ones go") << many << kept;
    // U+1F4F7 (camera) is two UTF-16 units: a cut never falls between them.
    const QString camera = QString::fromUcs4(U"\U0001F4F7");
    QString cameras;
    for (int i = 0; i < 60; ++i) cameras += camera;
    // 60 cameras are 120 units, over the limit of 100. The first 50 units are 25 whole cameras,
    // but the last 49 would start in the middle of one, so the tail drops to 48 units (24 cameras)
    // and the result is 99 long.
    QTest::newRow("characters of two units stay whole")
        << QStringLiteral("「%1」").arg(cameras)
        << QStringLiteral("「%1…%2」").arg(cameras.left(50), cameras.right(48));
  }

  void fitMessageText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(rb::FitMessageText(text), shown);
  }

  // ---- the real dialog ----

  // Each way of answering, with the Enter answer スキップ and the Esc answer キャンセル.
  void realDialogAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("applyToAll");
    QTest::newRow("Enter") << "Enter" << Skip << false;
    QTest::newRow("Esc") << "Esc" << Cancel << false;
    QTest::newRow("close box") << "close" << Cancel << false;
    QTest::newRow("click 上書き") << "click 0" << Overwrite << false;
    QTest::newRow("access key R alone") << "key R" << Overwrite << false;
    QTest::newRow("Alt+R") << "alt R" << Overwrite << false;
    QTest::newRow("check box, then Enter") << "check, Enter" << Skip << true;
    QTest::newRow("check box by its key A, then click 上書き") << "key A, click 0" << Overwrite << true;
    // Cancelling does not clear the check box in the reply, so a caller has to look at the answer
    // before it acts on applyToAll.
    QTest::newRow("checked, then Esc: the box is still told") << "check, Esc" << Cancel << true;
    // Focus beats the question's own Enter answer: a button reached with Tab becomes the default
    // one, and Enter presses that.
    QTest::newRow("focus on 上書き, then Enter") << "focus 0, Enter" << Overwrite << false;
  }

  void realDialogAnswers() {
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(bool, applyToAll);
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    RealAsk real;
    const rb::Reply reply = real.ask(
        replaceQuestion(),
        [&](rb::MessageDialog &d) {
          // Access keys are window shortcuts: they need the dialog to be the active window.
          d.activateWindow();
          // Inside this lambda a failed QTRY_VERIFY returns from the lambda, not from the test.
          // RealAsk then finds the dialog open and closes it, so the run goes on with the failure
          // recorded.
          QTRY_VERIFY(d.isActiveWindow());
          for (const QString &step : how.split(QStringLiteral(", "))) {
            if (step == QLatin1String("Enter")) QTest::keyClick(&d, Qt::Key_Return);
            if (step == QLatin1String("Esc")) QTest::keyClick(&d, Qt::Key_Escape);
            if (step == QLatin1String("close")) d.close();
            // "click " is 6 characters long, so mid(6) is the button's index: "click 0" presses
            // the first answer. "focus " has the same length and is read the same way.
            if (step.startsWith(QLatin1String("click ")))
              QTest::mouseClick(d.answerButtons().at(step.mid(6).toInt()), Qt::LeftButton);
            // The letter is at position 4 of "key R". R is 17 places after A, and Qt's letter keys
            // run in the same order, so Key_A + 17 is Key_R.
            if (step.startsWith(QLatin1String("key ")))
              QTest::keyClick(&d, Qt::Key(Qt::Key_A + step.at(4).unicode() - 'A'));
            if (step.startsWith(QLatin1String("alt "))) {
              QTest::keyClick(&d, Qt::Key(Qt::Key_A + step.at(4).unicode() - 'A'), Qt::AltModifier);
              // Without this wait RealAsk would see the dialog still visible, count it as left
              // open and reject it before the button's answer arrived.
              QTRY_VERIFY(!d.isVisible());  // a shortcut presses its button with a short animation
            }
            if (step == QLatin1String("check")) QTest::mouseClick(d.applyToAllBox(), Qt::LeftButton);
            if (step.startsWith(QLatin1String("focus "))) {
              d.answerButtons().at(step.mid(6).toInt())->setFocus(Qt::TabFocusReason);
              // The default button follows the focus; waiting for it makes sure that the Enter in
              // the next step goes to this button and not to スキップ.
              QTRY_VERIFY(d.answerButtons().at(step.mid(6).toInt())->isDefault());
            }
          }
        },
        &owner);
    QVERIFY(real.seen);
    QVERIFY(!real.leftOpen);
    QCOMPARE(reply.answer, answer);
    // The index must point at the same caption as the answer: 上書き is 0, スキップ 1, キャンセル 2.
    QCOMPARE(reply.index, int(replaceQuestion().answers.indexOf(answer)));
    QCOMPARE(reply.applyToAll, applyToAll);
  }

  void realDialogShowsTheQuestion() {
    rb::Question q = replaceQuestion();
    QPointer<QWidget> extra;
    // Compared with null once the dialog has closed, and for nothing else; it must not be
    // dereferenced then, as the widget may no longer exist.
    QWidget *extraParent = nullptr;
    // The dialog calls this with the parent to use. Making the label a child of that parent is
    // what ties its lifetime to the dialog, which the last check of this test relies on.
    q.extraContent = [&](QWidget *parent) -> QWidget * {
      extraParent = parent;
      auto *w = new QLabel(QStringLiteral("比較"), parent);
      extra = w;
      return w;
    };
    bool extraShown = false, checkShown = false;
    RealAsk real;
    real.ask(q, [&](rb::MessageDialog &d) {
      // Visibility and the unchecked box can be seen just while the dialog is up, so they are
      // noted here and verified after ask has returned.
      extraShown = extra && extra->isVisible() && d.isAncestorOf(extra);
      checkShown = d.applyToAllBox() && d.applyToAllBox()->isVisible() &&
                   d.applyToAllBox()->text() == rb::Captions::ApplyToAll && !d.applyToAllBox()->isChecked();
      d.reject();
    });
    QCOMPARE(real.title, QStringLiteral("ファイルの上書き"));
    QCOMPARE(real.text, q.text);
    QCOMPARE(real.captions, (QStringList{Overwrite, Skip, Cancel}));
    // The Enter answer shows as the default button: index 1, although 上書き comes first in the row.
    QCOMPARE(real.defaultCaption, Skip);
    QVERIFY(extraParent);
    QVERIFY(extraShown);
    QVERIFY(checkShown);
    QVERIFY(!extra);  // gone with the dialog
  }

  // The message box: OK only, the program's title when none is given; Enter and Esc
  // both close it.
  void realMessageBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::newRow("Enter, program's title")
        << int(Qt::Key_Return) << QString() << QStringLiteral("Renbanker");
    QTest::newRow("Esc, own title") << int(Qt::Key_Escape) << QStringLiteral("Error")
                                    << QStringLiteral("Error");
  }

  // The same pattern as RealAsk::ask, written out because this goes through show, which gives no
  // reply. The timer is queued first, since show blocks until the box is closed.
  void realMessageBox() {
    QFETCH(int, key);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QString seenTitle, seenText;
    QStringList captions;
    bool leftOpen = false;
    QTimer::singleShot(0, qApp, [&] {
      QPointer<rb::MessageDialog> d = qobject_cast<rb::MessageDialog *>(QApplication::activeModalWidget());
      if (!d) return;
      seenTitle = d->windowTitle();
      seenText = d->textView()->toPlainText();
      for (QPushButton *b : d->answerButtons()) captions << b->text();
      QTest::keyClick(d, Qt::Key(key));
      // If the key did not close the box, it is closed here so that show can return, and the
      // failure comes from the `leftOpen` check instead of a hang.
      if (d && d->isVisible()) {
        leftOpen = true;
        d->done(0);
      }
    });
    rb::QtMessageSink().show(nullptr, QStringLiteral("フォルダー「/x」が見つかりません"),
                             rb::MessageIcon::None, title);
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenText, QStringLiteral("フォルダー「/x」が見つかりません"));
    QCOMPARE(captions, QStringList{QStringLiteral("OK")});
    QVERIFY(!leftOpen);
  }

  // Whatever the text, the box fits on the screen and shows both ends of a long name.
  void realDialogFitsOnScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shows");
    // Over ten million characters, to show that the length of a stored path affects neither the
    // size of the box nor whether it opens. The unusual last folder name proves that the tail
    // survived.
    const QString huge = QStringLiteral("/home/") + QString(10 * 1024 * 1024, QLatin1Char('d')) +
                         QStringLiteral("/最後のフォルダー");
    QTest::newRow("a stored path of 10 MB")
        << QStringLiteral("フォルダー「%1」が見つかりません").arg(huge)
        << QStringList{QStringLiteral("フォルダー「/home/ddd"),
                       QStringLiteral("/最後のフォルダー」が見つかりません")};
    QTest::newRow("10 MB of text with no name in it")
        << QString(10 * 1024 * 1024, QLatin1Char('e')) + QStringLiteral("終わり")
        << QStringList{QStringLiteral("終わり")};
    // Below the 1000 characters at which fitMessageText expects a line to be cut, so shortening
    // does not help: the view itself must break the word, or textCutOff reports it.
    QTest::newRow("one word of 900 characters") << QString(900, QLatin1Char('w')) << QStringList{};
    QString lines;
    // Numbered 0 to 4999 so that the first and last names can be looked for. The text ends in a
    // line break, so 4999 is followed by an empty line and must still be among the lines kept.
    for (int i = 0; i < 5000; ++i) lines += QStringLiteral("「IMG_%1.jpg」を変更できません\n").arg(i);
    QTest::newRow("5000 lines") << lines
                                << QStringList{QStringLiteral("IMG_0.jpg"), QStringLiteral("IMG_4999.jpg")};
    // The row holds an ordinary short text; the long title is set in the test itself, which knows
    // this row by its name.
    QTest::newRow("a long title") << QStringLiteral("短い") << QStringList{};
  }

  void realDialogFitsOnScreen() {
    QFETCH(QString, text);
    QFETCH(QStringList, shows);
    rb::Question q = replaceQuestion();
    q.text = text;
    // currentDataTag returns a char pointer, so it is wrapped in a QByteArray to compare the
    // characters and not the addresses. Renaming the row without changing this line would quietly
    // test a short title.
    if (QByteArray(QTest::currentDataTag()) == "a long title") q.title = QString(5000, QLatin1Char('t'));
    RealAsk real;
    real.ask(q, [](rb::MessageDialog &d) { d.reject(); });
    QVERIFY(real.seen);
    // The available area leaves out panels and taskbars, so the frame has to fit in what the user
    // can really see.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(real.frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4 on a screen of %5x%6")
                                                         .arg(real.frame.x())
                                                         .arg(real.frame.y())
                                                         .arg(real.frame.width())
                                                         .arg(real.frame.height())
                                                         .arg(screen.width())
                                                         .arg(screen.height())));
    // However many lines are left, the text view may take at most half of the screen's height,
    // which leaves room for the buttons and the check box.
    QVERIFY(real.textHeight <= screen.height() / 2);
    QVERIFY(!real.textCutOff);
    QVERIFY(real.title.size() <= 80);
    // Goes with the limits tested in fitMessageText: 40 lines of 1000 characters and their line
    // breaks come to about 40,000.
    QVERIFY(real.text.size() < 50000);
    for (const QString &part : shows) QVERIFY2(real.text.contains(part), qPrintable(part));
  }

  // A text of several lines is as wide as its longest line needs, not its first.
  void realDialogWidthFollowsTheLongestLine() {
    rb::Question q = replaceQuestion();
    q.text = QStringLiteral("短い\n") + QString(30, QChar(0x5199)) + QStringLiteral("\n終わり");
    int lines = 0;
    RealAsk real;
    real.ask(q, [&](rb::MessageDialog &d) {
      const QTextDocument *doc = d.textView()->document();
      // Each line of the text is one block, and lineCount says how many rows it takes on screen.
      // Three blocks of one row give 3; a wrapped middle line would give 4 or more. The count
      // needs the finished layout, so it is made while the dialog is up.
      for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines += b.layout()->lineCount();
      d.reject();
    });
    QVERIFY(real.seen);
    QCOMPARE(lines, 3);  // no line wrapped
  }

  // ---- the scripted double ----

  void scriptedDouble_data() {
    QTest::addColumn<QStringList>("script");  // "next kind answer [all]" or "every kind answer [all]"
    QTest::addColumn<QStringList>("asked");   // kinds asked, in order
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QList<bool>>("applyToAll");
    QTest::addColumn<int>("faults");
    QTest::newRow("one answer for the next one")
        << QStringList{QStringLiteral("next replace スキップ(&S)")} << QStringList{QStringLiteral("replace")}
        << QStringList{Skip} << QList<bool>{false} << 0;
    // An unscripted question still gets a reply, so the code under test can go on, but the fault
    // lets the test fail afterwards.
    QTest::newRow("unscripted: the Esc answer, and a fault")
        << QStringList{} << QStringList{QStringLiteral("replace")} << QStringList{Cancel}
        << QList<bool>{false} << 1;
    QTest::newRow("next is used once") << QStringList{QStringLiteral("next replace 上書き(&R)")}
                                       << QStringList{QStringLiteral("replace"), QStringLiteral("replace")}
                                       << QStringList{Overwrite, Cancel} << QList<bool>{false, false} << 1;
    // Scripts wait by kind: the one for trash comes first in the list, yet the first question, a
    // replace, takes the first replace script and leaves it alone.
    QTest::newRow("scripts by kind, in order")
        << QStringList{QStringLiteral("next trash はい(&Y)"), QStringLiteral("next replace スキップ(&S)"),
                       QStringLiteral("next replace 上書き(&R)")}
        << QStringList{QStringLiteral("replace"), QStringLiteral("trash"), QStringLiteral("replace")}
        << QStringList{Skip, rb::Captions::Yes, Overwrite} << QList<bool>{false, false, false} << 0;
    QTest::newRow("every, with apply to all")
        << QStringList{QStringLiteral("every replace スキップ(&S) all")}
        << QStringList{QStringLiteral("replace"), QStringLiteral("replace"), QStringLiteral("replace")}
        << QStringList{Skip, Skip, Skip} << QList<bool>{true, true, true} << 0;
    QTest::newRow("an answer the question does not offer: Esc, and a fault")
        << QStringList{QStringLiteral("next replace はい(&Y)")} << QStringList{QStringLiteral("replace")}
        << QStringList{Cancel} << QList<bool>{false} << 1;
    // The request for all is dropped without a fault, because the trash question in this test has
    // no check box.
    QTest::newRow("apply to all only where the question has the box")
        << QStringList{QStringLiteral("next trash はい(&Y) all")} << QStringList{QStringLiteral("trash")}
        << QStringList{rb::Captions::Yes} << QList<bool>{false} << 0;
    // No question is asked here, so the one fault comes from the answer left over. A script that
    // waits for a question that is never asked therefore shows up too.
    QTest::newRow("a script no question used is a fault")
        << QStringList{QStringLiteral("next replace スキップ(&S)")} << QStringList{} << QStringList{}
        << QList<bool>{} << 1;
  }

  void scriptedDouble() {
    QFETCH(QStringList, script);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, answers);
    QFETCH(QList<bool>, applyToAll);
    QFETCH(int, faults);
    RecordingMessages messages;
    for (const QString &line : script) {
      const QStringList p = line.split(QLatin1Char(' '));
      // The optional fourth word; with three words `all` is false, and the size check keeps at(3)
      // within range.
      const bool all = p.size() > 3 && p.at(3) == QLatin1String("all");
      if (p.at(0) == QLatin1String("next"))
        messages.answerNext(p.at(1), p.at(2), all);
      else
        messages.answerEvery(p.at(1), p.at(2), all);
    }
    QStringList got;
    QList<bool> gotAll;
    for (const QString &kind : asked) {
      rb::Question q = replaceQuestion();
      q.kind = kind;
      if (kind == QLatin1String("trash")) {
        q.answers = {rb::Captions::Yes, rb::Captions::No};
        q.applyToAll.clear();
        // The trash question has two answers, so the inherited Esc index 2 would be out of range;
        // 1 makes Esc mean No. The inherited Enter index 1 still fits.
        q.escapeAnswer = 1;
      }
      const rb::Reply r = messages.ask(nullptr, q);
      // value() gives an empty string for an index out of range, so a bad index fails this
      // comparison instead of stopping the program.
      QCOMPARE(r.answer, q.answers.value(r.index));
      got << r.answer;
      gotAll << r.applyToAll;
    }
    QCOMPARE(got, answers);
    QCOMPARE(gotAll, applyToAll);
    // Read after all the questions have been asked, because an unused script counts as a fault and
    // just the end of the run shows which ones were left.
    QCOMPARE(messages.faults().size(), faults);
    QCOMPARE(messages.questions().size(), asked.size());
  }

  // Messages and questions in one log, in the order shown, with what a test checks.
  void doubleLogsInOrder() {
    RecordingMessages messages;
    messages.answerNext(QStringLiteral("replace"), Overwrite, true);
    messages.show(nullptr, QStringLiteral("一"), rb::MessageIcon::Warning, QString());
    rb::Question q = replaceQuestion();
    // Returns no widget on purpose: the log notes that the question came with a maker of extra
    // content, not what the maker produced.
    q.extraContent = [](QWidget *) -> QWidget * { return nullptr; };
    messages.ask(nullptr, q);
    messages.show(nullptr, QStringLiteral("三"), rb::MessageIcon::None, QStringLiteral("Error"));
    QCOMPARE(messages.texts(), (QStringList{QStringLiteral("一"), q.text, QStringLiteral("三")}));
    // A reference into the log itself, so no further message may be shown while it is in use:
    // adding an entry could move the others.
    const RecordingMessages::Shown &asked = messages.shown.at(1);
    QVERIFY(!messages.shown.at(0).question);
    QVERIFY(asked.question);
    QCOMPARE(asked.kind, QStringLiteral("replace"));
    QCOMPARE(asked.title, QStringLiteral("ファイルの上書き"));
    QCOMPARE(asked.icon, rb::MessageIcon::Question);
    QCOMPARE(asked.answers, (QStringList{Overwrite, Skip, Cancel}));
    // The log holds the captions of the Enter and Esc answers, not their indexes, so a test reads
    // the same if the order of the answers changes.
    QCOMPARE(asked.enterAnswer, Skip);
    QCOMPARE(asked.escapeAnswer, Cancel);
    QCOMPARE(asked.applyToAllCaption, rb::Captions::ApplyToAll);
    QVERIFY(asked.hasExtraContent);
    QCOMPARE(asked.answer, Overwrite);
    QVERIFY(asked.applyToAll);
    QVERIFY(asked.scripted);
    QCOMPARE(messages.faults(), QStringList());
  }

  // ---- the causes of failed file calls ----

  // Every cause a file call can fail with is said in the program's words first: a cause
  // the program has no words of its own for keeps the OS's after them, in brackets.
  void everyCauseInTheProgramsWords() {
    // Codes 1 to 133. They are run through one by one, including those that no file call is likely
    // to give, so that none falls back to a bare message from the OS.
    for (int code = 1; code < 134; ++code) {
      const QString text = rb::Failure::causeText(rb::platform::FileResult::fromErrno(code));
      // A first character beyond ASCII stands for the program's Japanese wording, while an English
      // message from the OS would start with an ASCII letter. The test for empty comes first
      // because front() needs at least one character.
      QVERIFY2(!text.isEmpty() && text.front().unicode() > 0x7f,
               qPrintable(QString::number(code) + QStringLiteral(": ") + text));
    }
    // An exact match: a cause that has words of its own carries no bracketed OS text after them.
    QCOMPARE(rb::Failure::causeText(rb::platform::FileResult::fromErrno(EISDIR)),
             QStringLiteral("ファイルではなくフォルダーです"));
  }

  // ---- the dispatcher's reports ----

  void dispatcherReports_data() {
    QTest::addColumn<bool>("trapped");
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    const int none = int(rb::MessageIcon::None), warning = int(rb::MessageIcon::Warning);
    QTest::newRow("trapped Failure") << true << "failure"
                                     << "「a」がありません"
                                     << "Error" << none;
    QTest::newRow("untrapped Failure") << false << "failure"
                                       << "「a」がありません"
                                       << "Renbanker" << warning;
    QTest::newRow("trapped out of memory") << true << "bad_alloc"
                                           << "メモリが不足しています"
                                           << "Error" << none;
    QTest::newRow("untrapped out of memory") << false << "bad_alloc"
                                             << "メモリが不足しています"
                                             << "Renbanker" << warning;
    QTest::newRow("untrapped std::exception") << false << "exception"
                                              << "壊れた"
                                              << "Renbanker" << warning;
    QTest::newRow("trapped, something else thrown") << true << "int"
                                                    << "予期しないエラーが発生しました"
                                                    << "Error" << none;
    // The text, title and icon of this row are not looked at, since the test returns once it has
    // seen that no message was shown.
    QTest::newRow("nothing thrown") << true << "nothing"
                                    << ""
                                    << "" << none;
  }

  void dispatcherReports() {
    QFETCH(bool, trapped);
    QFETCH(QString, thrown);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, icon);
    RecordingMessages messages;
    QWidget owner;
    // Declared after the sink and the owner, so it is destroyed before them and its references
    // stay valid throughout.
    rb::Dispatcher dispatch(messages, &owner);
    QCOMPARE(rb::Dispatcher::For(&owner), &dispatch);
    // Counts how far the handler came: 1 means it was entered and left by the throw, 2 that it
    // reached its end. A handler that was run again would give a different number.
    int stepsDone = 0;
    const auto handler = [&] {
      ++stepsDone;
      if (thrown == QLatin1String("failure")) throw rb::Failure(rb::Failure::FileNotFound, text);
      if (thrown == QLatin1String("bad_alloc")) throw std::bad_alloc();
      // what() carries bytes, not a QString. The text goes in with the local encoding and is
      // compared as a QString later, so the report has to decode it in the same way to match.
      if (thrown == QLatin1String("exception")) throw std::runtime_error(text.toLocal8Bit().toStdString());
      // An int is not a std::exception and has no text, so the report must fall back to its
      // general wording.
      if (thrown == QLatin1String("int")) throw 42;
      ++stepsDone;
    };
    // Neither call may let the exception out: one that escaped would not reach the checks below.
    trapped ? dispatch.trapped(handler) : dispatch.untrapped(handler);
    if (thrown == QLatin1String("nothing")) {
      QCOMPARE(stepsDone, 2);
      QVERIFY(messages.shown.isEmpty());
      return;
    }
    QCOMPARE(stepsDone, 1);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, text);
    QCOMPARE(messages.shown.first().title, title);
    QCOMPARE(int(messages.shown.first().icon), icon);
  }
};

// The class uses Q_OBJECT inside a .cpp file, so moc's output for it is included at the end, where
// the class is already defined. Without that include its meta-object would be undefined at link
// time.
RBTEST_MAIN(TestMessages)
#include "test_messages.moc"
