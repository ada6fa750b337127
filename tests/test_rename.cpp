// The batch rename through the main window on real folders: every case checks the whole
// folder afterwards, each file's content under the name it must carry, so a lost, doubled
// or overwritten file shows. Also the notice window and the input held off during a run.
// The plan's own rules are proven without the window (test_renameplan).
#include "FolderContents.h"
#include "MainWindowFixture.h"
#include "NameTakenDuringRun.h"
#include "PlatformLayer.h"
#include "ShownWindows.h"
#include "rename/BatchRename.h"
#include "rename/FrmHenkancyu.h"
#include "toolkit/Twips.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>

using rbtest::ListedNames;
using rbtest::RecordingMessages;
using rbtest::TestDir;

namespace {

// Every test declares its TestDir before its Window, so the window is destroyed first, while the
// folder it lists still exists. Keep that order in new tests.
struct Window : rbtest::LoadedWindow {
  // "all", "none" or names joined by ",".
  void select(const QString &which) { selectInFile2(which); }

  // Fills the four boxes a run reads its names from. With "p", "1", "2" and "_x" the first file
  // becomes p01_x.jpg.
  void row(const QString &head, const QString &start, const QString &digits, const QString &tail) {
    numbering(head, start, digits);
    w.TextRear->setText(tail);
  }

  // The click returns only when the run is over, so a test can check the folder on the next line.
  // Anything that must happen during the run has to be set up before this call.
  void rename() { QTest::mouseClick(w.CmdRename, Qt::LeftButton); }

  // Null while no notice is loaded, so the tests use it to tell an unloaded notice from one left
  // open by a failed run.
  rb::rename::FrmHenkancyu *notice() const { return w.FrmHenkancyu.window(); }
};

// Counts the windows really shown, independently of the one pointer notice() gives, so a second,
// stray notice would be found too.
int noticesOnScreen() { return int(rbtest::ShownWindows<rb::rename::FrmHenkancyu>().size()); }

// Each time a notice is shown: the number of the file being renamed, and how many
// notices are on screen then.
class NoticeWatch : public QObject {
 public:
  // Installed on the application object, the filter sees the events of every window, including a
  // notice that does not exist yet. The hooks are held by reference, so the watch must be declared
  // after the Window that owns them.
  explicit NoticeWatch(const rbtest::RunHooks &runs) : m_runs(runs) { qApp->installEventFilter(this); }
  ~NoticeWatch() override { qApp->removeEventFilter(this); }

  // One entry for each Show event. Calling show() on a window that is already visible sends none,
  // so a run numbered 51 to 56 leaves a single 51 here.
  QList<int> shownAt;
  int mostOnScreen = 0;

  // Returns false in every case, so the events go on to their receivers and watching does not
  // change the run.
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Show && qobject_cast<rb::rename::FrmHenkancyu *>(o)) {
      shownAt << m_runs.number;
      // The highest count is kept because the notice is gone again by the end of a successful run,
      // when counting would give 0.
      mostOnScreen = qMax(mostOnScreen, noticesOnScreen());
    }
    return false;
  }

 private:
  const rbtest::RunHooks &m_runs;
};

}  // namespace

class TestRename : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and every data row, so no case starts from a
  // folder an earlier one stored.
  void init() { rbtest::ClearStoredFolders(); }

  // ---- runs end to end ----

  void run_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("tail");
    // "p01.jpg=a.jpg" means that p01.jpg must hold what a.jpg held before the run. A bare "b.jpg"
    // is a file that kept both name and content.
    QTest::addColumn<QStringList>("after");       // "now=was", "folder/"
    QTest::addColumn<QString>("startAfter");      // the start-number box afterwards
    // This column also chooses the branch in run(): an empty list means success and a re-read
    // list, anything else exactly one error report and a list left alone.
    QTest::addColumn<QStringList>("errorNames");  // what the error report names; empty: none

    const QString all = QStringLiteral("all");
    // The default-constructed string stands for an empty box, whether head, start, digit count or
    // tail.
    const QString p = QStringLiteral("p"), photo = QStringLiteral("photo"), none;
    const QStringList ab{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    const QStringList abc{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    const QStringList unchangedAb{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    const QString onlyA = QStringLiteral("a.jpg");
    // Decodes its items as UTF-8, which the rows with Japanese file names and message parts need.
    auto L = [](std::initializer_list<const char *> items) {
      QStringList l;
      for (const char *i : items) l << QString::fromUtf8(i);
      return l;
    };
    auto S = [](const char *s) { return QString::fromUtf8(s); };

    // Successful runs: the list is re-read and the start number moves past the last used.
    QTest::newRow("empty list") << QStringList() << all << photo << S("5.0") << S("3") << none
                                << QStringList() << S("5") << QStringList();
    // No file takes a number, so the start number stays at 7 and no error is reported.
    QTest::newRow("none selected") << ab << S("none") << photo << S("7") << S("3") << none << unchangedAb
                                   << S("7") << QStringList();
    QTest::newRow("all selected, .jpeg renamed .jpg")
        << L({"a.jpg", "b.jpg", "c.jpeg"}) << all << photo << S("1") << S("3") << none
        << L({"photo001.jpg=a.jpg", "photo002.jpg=b.jpg", "photo003.jpg=c.jpeg"}) << S("4") << QStringList();
    // The new name of 1.jpg is the present name of 2.jpg, which is itself in the run. A plain
    // rename one after the other would meet a taken name or overwrite a file; here both contents
    // must survive under 2.jpg and 3.jpg.
    QTest::newRow("all selected, names shift by one")
        << L({"1.jpg", "2.jpg"}) << all << none << S("2") << S("1") << none
        << L({"2.jpg=1.jpg", "3.jpg=2.jpg"}) << S("4") << QStringList();
    // An unselected file uses up no number: a.jpg gets 01, b.jpg is passed over, c.jpg gets 02,
    // and the next start is 3.
    QTest::newRow("some selected: numbers skip the others")
        << abc << S("a.jpg,c.jpg") << p << S("1") << S("2") << none
        << L({"p01.jpg=a.jpg", "b.jpg", "p02.jpg=c.jpg"}) << S("3") << QStringList();
    QTest::newRow("head and tail") << ab << all << S("旅行_") << S("9") << S("2") << S("_x")
                                   << L({"旅行_09_x.jpg=a.jpg", "旅行_10_x.jpg=b.jpg"}) << S("11")
                                   << QStringList();
    QTest::newRow("digit count 0") << ab << onlyA << photo << S("7") << S("0") << none
                                   << L({"photo7.jpg=a.jpg", "b.jpg"}) << S("8") << QStringList();
    // The digit count is a minimum width. 123 with 2 digits stays 123 and is not cut.
    QTest::newRow("number longer than its digits")
        << ab << onlyA << photo << S("123") << S("2") << none << L({"photo123.jpg=a.jpg", "b.jpg"})
        << S("124") << QStringList();
    QTest::newRow("15 digits") << ab << onlyA << p << S("7") << S("15") << none
                               << L({"p000000000000007.jpg=a.jpg", "b.jpg"}) << S("8") << QStringList();
    // 0 is accepted as a file's number because the number that follows, 1, fits the start box.
    // Compare the last row, where 0 itself would have to go back into the box.
    QTest::newRow("start 0") << ab << onlyA << photo << S("0") << S("3") << none
                             << L({"photo000.jpg=a.jpg", "b.jpg"}) << S("1") << QStringList();
    // This row and the next belong together: 2.5 goes up to 3 and 3.5 goes down to 3. Neither
    // rounding up nor cutting off the fraction gives both results, so a change to the conversion
    // shows in one of them.
    QTest::newRow("start 2.5") << ab << onlyA << photo << S("2.5") << S("1") << none
                               << L({"photo3.jpg=a.jpg", "b.jpg"}) << S("4") << QStringList();
    QTest::newRow("start 3.5") << ab << onlyA << photo << S("3.5") << S("1") << none
                               << L({"photo3.jpg=a.jpg", "b.jpg"}) << S("4") << QStringList();
    // A file whose new name equals its old one is no clash with itself. It still uses its number,
    // so the start moves from 1 to 2.
    QTest::newRow("a file that already has its name")
        << L({"1.jpg", "x.jpg"}) << S("1.jpg") << none << S("1") << S("1") << none << L({"1.jpg", "x.jpg"})
        << S("2") << QStringList();

    // Failures before any rename leave the folder as it was.
    QTest::newRow("start 40000") << ab << all << p << S("40000") << S("1") << none << unchangedAb
                                 << S("40000") << L({"40000"});
    QTest::newRow("empty start") << ab << all << p << none << S("1") << none << unchangedAb << none
                                 << L({"開始番号"});
    QTest::newRow("start abc") << ab << all << p << S("abc") << S("1") << none << unchangedAb << S("abc")
                               << L({"開始番号", "abc"});
    QTest::newRow("empty digit count")
        << ab << all << p << S("1") << none << none << unchangedAb << S("1") << L({"桁数"});
    QTest::newRow("digit count -1") << ab << all << p << S("1") << S("-1") << none << unchangedAb << S("1")
                                    << L({"-1"});
    QTest::newRow("digit count 300") << ab << all << p << S("1") << S("300") << none << unchangedAb << S("1")
                                     << L({"300", "a.jpg"});
    QTest::newRow("start 32768, some selected") << ab << onlyA << p << S("32768") << S("1") << none
                                                << unchangedAb << S("32768") << L({"a.jpg", "32767"});
    // The slash would turn the name into a path, a/b1.jpg, so the run is refused, and the report
    // gives both the whole name and the character.
    QTest::newRow("head with /") << ab << all << S("a/b") << S("1") << S("1") << none << unchangedAb << S("1")
                                 << L({"a/b1.jpg", "/"});
    // The NUL is appended as a QChar because a C string literal would end at it and the tail would
    // be just "x".
    QTest::newRow("tail with NUL") << ab << onlyA << p << S("1") << S("1") << S("x") + QChar(0) << unchangedAb
                                   << S("1") << L({"NUL"});

    // Failures part-way: what was done stays done, the rest keeps its names.
    QTest::newRow("some selected, final name taken")
        << L({"1.jpg", "2.jpg"}) << S("1.jpg") << none << S("2") << S("1") << none << L({"1.jpg", "2.jpg"})
        << S("2") << L({"1.jpg", "2.jpg", "すでにあります"});
    // A final name that an entry outside the run holds is known before the first rename.
    QTest::newRow("some selected, a folder holds a final name")
        << L({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "p2.jpg/"}) << S("a.jpg,b.jpg,c.jpg") << p << S("1")
        << S("1") << none << L({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "p2.jpg/"}) << S("1")
        << L({"b.jpg", "p2.jpg", "フォルダーがすでにあります", "一つも変更していません"});
    // a.jpg could have become p1.jpg without trouble, but b.jpg needs p2.jpg, which the folder
    // holds. Nothing at all may be renamed, and the report has to say so.
    QTest::newRow("all selected, a folder holds a final name")
        << L({"a.jpg", "b.jpg", "c.jpg", "p2.jpg/"}) << all << p << S("1") << S("1") << none
        << L({"a.jpg", "b.jpg", "c.jpg", "p2.jpg/"}) << S("1")
        << L({"b.jpg", "p2.jpg", "一つも変更していません"});

    // The file's own number, 32767, is still allowed and the rename stands. Only the step to 32768
    // fails, so the box keeps 32767 and an error is reported although the folder has changed.
    QTest::newRow("start 32767, one file: the next number overflows")
        << L({"a.jpg"}) << all << p << S("32767") << S("1") << none << L({"p32767.jpg=a.jpg"}) << S("32767")
        << L({"32767"});
    // A number past 32767 anywhere in the run is refused before the first rename.
    QTest::newRow("start 32767, all selected: the second file would overflow")
        << ab << all << p << S("32767") << S("1") << none << unchangedAb << S("32767")
        << L({"b.jpg", "32767", "一つも変更していません"});
    QTest::newRow("start 32767, some selected: the second file would overflow")
        << abc << S("a.jpg,b.jpg") << p << S("32767") << S("1") << none << L({"a.jpg", "b.jpg", "c.jpg"})
        << S("32767") << L({"b.jpg", "32767"});
    QTest::newRow("start 32768, all selected: the first file would overflow")
        << ab << all << p << S("32768") << S("1") << none << unchangedAb << S("32768")
        << L({"a.jpg", "32767"});
    // The sign stands before the padded digits, giving -005. The rename stands, but the next
    // number, -4, lies outside the box's range of 1 to 30000, so the box keeps -5.
    QTest::newRow("start -5: renamed, the next number -4 refused")
        << ab << onlyA << photo << S("-5") << S("3") << none << L({"photo-005.jpg=a.jpg", "b.jpg"}) << S("-5")
        << L({"-4", "1", "30000"});
    // Files may carry numbers up to 32767, the start box only up to 30000. So p30000.jpg is made
    // and stays, while 30001 is refused as the next start.
    QTest::newRow("start 30000: renamed, 30001 refused")
        << ab << onlyA << p << S("30000") << S("1") << none << L({"p30000.jpg=a.jpg", "b.jpg"}) << S("30000")
        << L({"30001"});
    // With no files the next number is the start itself, and 0 is below the box's lowest value of
    // 1. The empty list starting from 5.0 passes for the same reason.
    QTest::newRow("empty list from 0: 0 refused")
        << QStringList() << all << p << S("0") << S("1") << none << QStringList() << S("0") << L({"0"});
  }

  void run() {
    QFETCH(QStringList, files);
    QFETCH(QString, select);
    QFETCH(QString, head);
    QFETCH(QString, start);
    QFETCH(QString, digits);
    QFETCH(QString, tail);
    QFETCH(QStringList, after);
    QFETCH(QString, startAfter);
    QFETCH(QStringList, errorNames);

    TestDir dir;
    rbtest::Populate(dir, files);
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.select(select);
    win.row(head, start, digits, tail);
    // Taken after the selection and before the click, to show later that a failed run left the
    // list as it was.
    const QStringList before = ListedNames(w.Files2);
    // Messages from loading the window or choosing the folder are dropped, so the counts below
    // belong to the run alone.
    win.messages.clear();

    win.rename();

    // Checked for failed runs as well, since some rows expect files renamed before the error.
    rbtest::VerifyFolder(dir, after);
    QCOMPARE(w.TextKaishibangou->Text(), startAfter);
    if (errorNames.isEmpty()) {
      QCOMPARE(win.messages.texts(), QStringList());
      // Sorted before comparing, so this checks which names are listed and not their order.
      QStringList shown = ListedNames(w.Files2);
      shown.sort();
      QCOMPARE(shown, rbtest::SortedFiles(dir).filter(QRegularExpression(QStringLiteral("jpe?g$"))));
      QVERIFY(!win.notice());
    } else {
      QCOMPARE(win.messages.shown.size(), 1);
      const RecordingMessages::Shown &report = win.messages.shown.first();
      QCOMPARE(report.title, QStringLiteral("Error"));
      QCOMPARE(report.icon, rb::MessageIcon::None);
      // Only parts of the text are looked for, so the wording around the names and numbers may
      // change without breaking the rows.
      for (const QString &part : errorNames)
        QVERIFY2(report.text.contains(part), qPrintable(report.text + QStringLiteral(" lacks ") + part));
      // This holds even where a file was renamed before the error: starting from 30000, the disk
      // has p30000.jpg while the list still shows a.jpg.
      QCOMPARE(ListedNames(w.Files2), before);  // not re-read
    }
  }

  // The number after the last one used becomes the bar's value too, so the next step
  // of the bar starts from there.
  void startNumberFollowsTheRun() {
    TestDir dir;
    rbtest::Populate(dir, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.select(QStringLiteral("all"));
    win.row(QStringLiteral("p"), QStringLiteral("10"), QStringLiteral("2"), QString());
    win.rename();
    // Three files from 10 use 10, 11 and 12, so 13 must be in the bar and in the state as well as
    // in the box.
    QCOMPARE(w.VScrollKaishibangou->Value(), 13);
    QCOMPARE(w.state.CurrentNumber, qint16(13));
    QCOMPARE(w.state.DigitCount, 2);
    QCOMPARE(w.state.DestPath, dir.path());
    QCOMPARE(ListedNames(w.Files2),
             (QStringList{QStringLiteral("p10.jpg"), QStringLiteral("p11.jpg"), QStringLiteral("p12.jpg")}));
  }

  // ---- the notice ----

  void noticeThreshold_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("shownAt");
    // The notice appears for numbers above 50, not after a count of files: these two files get 50
    // and 51, and only the second one shows it.
    QTest::newRow("start 50: from the second file") << 2 << "all"
                                                    << "50" << QList<int>{51};
    QTest::newRow("start 51: at the first file") << 1 << "all"
                                                 << "51" << QList<int>{51};
    QTest::newRow("some selected, start 50") << 3 << "f1.jpg,f2.jpg"
                                             << "50" << QList<int>{51};
    // The limit from below: fifty files end exactly at number 50, so not even the last one brings
    // up the notice.
    QTest::newRow("1 to 50: never") << 50 << "all"
                                    << "1" << QList<int>{};
    QTest::newRow("many shows, one window") << 6 << "all"
                                            << "51" << QList<int>{51};
  }

  void noticeThreshold() {
    QFETCH(int, files);
    QFETCH(QString, select);
    QFETCH(QString, start);
    QFETCH(QList<int>, shownAt);
    TestDir dir;
    // The names start at f0.jpg, so the row that selects f1.jpg and f2.jpg leaves the first file
    // out, and f2.jpg gets number 51.
    for (int i = 0; i < files; ++i) dir.write(QStringLiteral("f%1.jpg").arg(i));
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.select(select);
    win.row(QStringLiteral("p"), start, QStringLiteral("2"), QString());
    NoticeWatch watch(win.runs);

    win.rename();

    QCOMPARE(win.messages.texts(), QStringList());
    QCOMPARE(watch.shownAt, shownAt);
    // At most one, not exactly one, because the row from 1 to 50 shows none.
    QVERIFY(watch.mostOnScreen <= 1);
    QVERIFY(!win.notice());  // unloaded by the run's end
    QCOMPARE(noticesOnScreen(), 0);
  }

  // A failed run leaves its notice open; the next successful run unloads it. Closed by
  // its close box, the notice is loaded and placed anew by the next show.
  void noticeAfterFailureAndClose() {
    TestDir dir;
    rbtest::Populate(dir, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.select(QStringLiteral("a.jpg"));
    win.row(QStringLiteral("p"), QStringLiteral("51"), QStringLiteral("1"), QString());
    {
      // The name is taken only once the run has reached 51. Taken beforehand, it would be refused
      // before the first rename. The braces end the interference before the second run.
      const rbtest::NameTakenDuringRun taken(dir, win.runs, QStringLiteral("p51.jpg"), 51);
      win.rename();
    }
    QCOMPARE(win.messages.shown.size(), 1);
    QVERIFY(win.notice());
    QVERIFY(win.notice()->isVisible());
    // A QPointer turns null when its window is deleted, which a plain pointer could not show.
    QPointer<rb::rename::FrmHenkancyu> first = win.notice();

    win.notice()->close();  // the close box
    // The deletion may come only with later events, so this waits for it while events are
    // processed.
    QTRY_VERIFY(!first);

    win.messages.clear();
    // The failed run did not re-read the list, so it is refreshed here before a new selection is
    // made.
    w.Files2.Refresh();
    win.select(QStringLiteral("b.jpg"));
    win.row(QStringLiteral("q"), QStringLiteral("51"), QStringLiteral("1"), QString());
    NoticeWatch watch(win.runs);
    win.rename();
    QCOMPARE(win.messages.texts(), QStringList());
    // A second Show at 51 proves the closed notice was replaced by a new one.
    QCOMPARE(watch.shownAt, QList<int>{51});
    QVERIFY(!win.notice());
    // a.jpg still has its own name, and p51.jpg holds the content put in its way, so the failed
    // rename replaced nothing.
    rbtest::VerifyFolder(
        dir, {QStringLiteral("a.jpg"), QStringLiteral("q51.jpg=b.jpg"), QStringLiteral("p51.jpg")});
  }

  void noticeWindow() {
    TestDir dir;
    rbtest::Populate(dir, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.select(QStringLiteral("a.jpg"));
    win.row(QStringLiteral("p"), QStringLiteral("60"), QStringLiteral("1"), QString());
    {
      // The run fails on p60.jpg, so the notice stays to be looked at.
      const rbtest::NameTakenDuringRun taken(dir, win.runs, QStringLiteral("p60.jpg"), 60);
      win.rename();
    }
    rb::rename::FrmHenkancyu *n = win.notice();
    QVERIFY(n);
    QVERIFY(n->isWindow());
    QCOMPARE(n->windowTitle(), QString());
    const Qt::WindowFlags flags = n->windowFlags();
    // The mask keeps just the window type, so the comparison is exact and other hints do not
    // disturb it.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(n->size(), QSize(rb::Px(2325), rb::Px(720)));
    QCOMPARE(n->Label1->text(), QStringLiteral("　　　　変換中！　　　　　　　しばらくお待ち下さい"));
    QVERIFY(n->Label1->wordWrap());
    // The text has to wrap, so the label needs room for two lines or the second would be cut off.
    QVERIFY(n->Label1->height() >= 2 * n->Label1->fontMetrics().lineSpacing());
    QVERIFY(n->rect().contains(n->Label1->geometry()));
    // Over the main window's middle.
    const QPoint off = n->frameGeometry().center() - w.frameGeometry().center();
    // Two pixels of tolerance allow for odd sizes, whose middle falls between pixels.
    QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
  }

  // ---- the user's input during a run ----

  // A click or a key press that arrives while the run yields does nothing: not a second
  // run, not a reset, no typing into the row. Afterwards input works again.
  void inputWaitsForTheRun() {
    TestDir dir;
    rbtest::Populate(dir, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.select(QStringLiteral("all"));
    win.row(QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("1"), QString());
    bool during = false;
    // The timer fires when events are next processed, which happens when the run yields. Running()
    // is noted inside it, so the check after the run proves that the clicks and keys really came
    // during it.
    QTimer::singleShot(0, &w, [&] {
      during = rb::rename::BatchRename::Running();
      QTest::mouseClick(w.CmdRename, Qt::LeftButton);
      QTest::mouseClick(w.CmdKaishibanReset, Qt::LeftButton);
      QTest::keyClicks(w.TextFileHead, QStringLiteral("zz"));
      // click() calls the button directly and sends no mouse event, so holding off input is not
      // enough here; the run itself must refuse to start twice.
      w.CmdRename->click();  // even a start by code does not nest
    });

    win.rename();

    QVERIFY(during);
    QCOMPARE(win.messages.texts(), QStringList());
    rbtest::VerifyFolder(dir, {QStringLiteral("p1.jpg=a.jpg"), QStringLiteral("p2.jpg=b.jpg")});
    QCOMPARE(w.TextFileHead->Text(), QStringLiteral("p"));
    QCOMPARE(w.TextKaishibangou->Text(), QStringLiteral("3"));
    QVERIFY(!rb::rename::BatchRename::Running());
    // Typing works again, and the result "pq" also shows that the "zz" typed during the run was
    // dropped and not delivered late.
    QTest::keyClicks(w.TextFileHead, QStringLiteral("q"));
    QCOMPARE(w.TextFileHead->Text(), QStringLiteral("pq"));
  }
};

RBTEST_MAIN(TestRename)
#include "test_rename.moc"
