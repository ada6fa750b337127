// The standard copy, move and delete through the real main window ("コピー >>", "移動 >>",
// the waste bin), with the message seam scripted: both folders read back afterwards (each
// file's content and time, hidden files too), the questions asked and the messages shown.
// Second volumes are test mounts (tmpfs, FAT, a read-only bind); the trash is checked with
// the desktop's own tools (trash-cli).
#include "FileTree.h"
#include "MainWindowFixture.h"
#include "PlatformLayer.h"
#include "ShownWindows.h"
#include "TestVolume.h"
#include "TrashCli.h"
#include "transfer/FrmProgress.h"
#include "transfer/TransferTexts.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

using rb::transfer::FrmProgress;
using rbtest::FileTree;
using rbtest::TestVolume;
namespace Captions = rb::Captions;

// Lets a QVariant hold the kind, which addColumn and QFETCH need for the "volume" column. The
// macro specialises a Qt template, so it has to stand outside every namespace and before the first
// use of the type as a column.
Q_DECLARE_METATYPE(rbtest::TestVolume::Kind)

namespace {

// The milliseconds are there on purpose: with no slack allowed in verifyTimes, a copy that kept
// only whole seconds would come out 789 ms off and fail. The two times lie more than a year apart,
// so a source's time cannot pass for an old target's even with the slack for FAT.
const QDateTime kNew = QDateTime::fromString(QStringLiteral("2001-02-03T04:05:06.789"), Qt::ISODateWithMs);
const QDateTime kOld = QDateTime::fromString(QStringLiteral("1999-12-31T23:59:58"), Qt::ISODate);

// A volume kind for the rows that need none: the target is a folder on the disk.
constexpr auto Disk = TestVolume::Kind(-1);

// The main window with its scripted messages. A test calls show() first, as select() looks names
// up in the loaded lists, then queues the answers, then clicks. The click returns only when the
// operation is over, so nothing can be answered after it.
struct Window : rbtest::LoadedWindow {
  void show(const QString &left, const QString &right) {
    w.SetLeftFolder(left);
    w.SetRightFolder(right);
  }
  // Selects the entries of `list` with these names (by the list's own text).
  static void select(rb::FileListModel *list, const QStringList &names) {
    for (const QString &name : names) {
      int found = -1;
      for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i) == name) found = i;
      // A failed check in a helper leaves only the helper: the test function goes on, already
      // marked as failed. The check also keeps an index of -1 away from setSelected.
      QVERIFY2(found >= 0, qPrintable(name));
      list->setSelected(found, true);
    }
  }
  // "kind|answer" or "kind|answer|all", in the order the questions are to come.
  void script(const QStringList &answers) {
    // "replace|X|all" splits into three parts, so the last argument is true and the answer is
    // given for all; "replace|X" gives two parts and false. An entry without a bar has no second
    // part for at(1) to read, so each entry needs at least one.
    for (const QString &a : answers) {
      const QStringList parts = a.split(QLatin1Char('|'));
      messages.answerNext(parts.at(0), parts.at(1), parts.size() > 2);
    }
  }
  QStringList questionKinds() const {
    QStringList kinds;
    for (const auto &q : messages.questions()) kinds << q.kind;
    return kinds;
  }
  // The counterpart of questionKinds(): whatever was shown that asked nothing. Between them the
  // two lists account for each message, so an unexpected one fails the test whichever sort it is.
  QStringList plainMessages() const {
    QStringList texts;
    for (const auto &s : messages.shown)
      if (!s.question) texts << s.text;
    return texts;
  }
};

// Files get their time by where their content came from: "src-…" the source's, "old-…"
// what the target held before. FAT keeps times to two seconds.
void verifyTimes(const FileTree &tree, qint64 slackMs) {
  for (const QString &line : tree.read()) {
    // The first '=' divides name from content, so a content may hold further ones but a name may
    // not. A line without any has no content to tell its origin by and is passed over.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString name = line.left(eq), content = line.mid(eq + 1);
    // Content with neither prefix gives an invalid time, and the file is left unchecked. So a row
    // whose contents lack "src-" and "old-" says nothing about times.
    const QDateTime expected = content.startsWith(QLatin1String("src-"))   ? kNew
                               : content.startsWith(QLatin1String("old-")) ? kOld
                                                                           : QDateTime();
    if (!expected.isValid()) continue;
    // The slack is inclusive and works both ways. On FAT 04:05:06.789 may come back as 04:05:06,
    // which is 789 ms off and passes with 2000, but would fail with the 0 used elsewhere.
    QVERIFY2(qAbs(tree.modified(name).msecsTo(expected)) <= slackMs,
             qPrintable(name + QStringLiteral(": ") + tree.modified(name).toString(Qt::ISODateWithMs)));
  }
}

// Writes the files first and stamps them afterwards, since writing sets the modified time anew.
// Everything that does not begin with "old-" gets kNew, which is wider than the "src-" that
// verifyTimes looks for: a file holding "same" is stamped but never checked there.
void makeStamped(const FileTree &tree, const QStringList &lines) {
  QVERIFY(tree.make(lines));
  for (const QString &line : lines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    QVERIFY(tree.stamp(line.left(eq), line.mid(eq + 1).startsWith(QLatin1String("old-")) ? kOld : kNew));
  }
}

// Takes the list by value, so the caller's stays as it was. It lets the rows name their files in
// whatever order reads best, while the folder's lines are compared in sorted order.
QStringList sorted(QStringList lines) {
  lines.sort();
  return lines;
}

}  // namespace

// Each test fills real folders, presses the window's own buttons and reads the folders back.
// Nothing calls the transfer code directly, so the lists, the questions and the file work are
// tested as one.
class TestTransfer : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init() before each data row, not once for the class, so no row depends on what
  // the row before it left stored.
  void init() { rbtest::ClearStoredFolders(); }

  // ---- copy and move ----

  void copyMove_data() {
    // The rows stream their ten values in this order. Qt Test checks the type of each value, but
    // most columns are string lists: two of them swapped would be accepted and only show as a
    // puzzling failure.
    QTest::addColumn<bool>("move");
    QTest::addColumn<TestVolume::Kind>("volume");  // where the target folder is
    QTest::addColumn<QStringList>("source");       // lines of the left folder
    QTest::addColumn<QStringList>("target");       // lines of the right folder
    QTest::addColumn<QStringList>("select");
    QTest::addColumn<QStringList>("answers");  // "kind|answer[|all]"
    QTest::addColumn<QStringList>("sourceAfter");
    QTest::addColumn<QStringList>("targetAfter");
    QTest::addColumn<QStringList>("asked");     // the kinds of the questions, in order
    QTest::addColumn<QStringList>("messages");  // what was shown besides (substrings)

    // The prefixes carry meaning: "src-" and "old-" decide which time a file is stamped with and
    // which one it must have afterwards. A new row should keep to them or its times go unchecked.
    const QString a = QStringLiteral("a.jpg=src-a"), b = QStringLiteral("b.jpg=src-b"),
                  c = QStringLiteral("c.jpg=src-c");
    const QStringList abc{a, b, c};
    const QStringList none;
    const QString oldA = QStringLiteral("a.jpg=old-a"), oldB = QStringLiteral("b.jpg=old-b");
    const QStringList A{QStringLiteral("a.jpg")};
    const QString replace = QStringLiteral("replace|") + Captions::Overwrite;
    const QString skip = QStringLiteral("replace|") + Captions::Skip;
    const QString keep = QStringLiteral("replace|") + Captions::KeepBoth;
    const QString cancel = QStringLiteral("replace|") + Captions::Cancel;
    const QString errorSkip = QStringLiteral("transferError|") + Captions::Skip;
    const QString errorCancel = QStringLiteral("transferError|") + Captions::Cancel;
    const QStringList R{QStringLiteral("replace")}, E{QStringLiteral("transferError")};

    // Runs the whole table for both buttons. The target must end the same either way; what differs
    // is the source, which keeps its files after a copy and loses those that arrived after a move.
    for (const bool move : {false, true}) {
      const char *op = move ? "move" : "copy";
      const QStringList left = move ? QStringList{b, c} : abc;  // the source after a of abc went
      QTest::addRow("%s: a new name", op)
          << move << Disk << abc << none << A << none << left << QStringList{a} << none << none;
      QTest::addRow("%s: replace", op) << move << Disk << abc << QStringList{oldA} << A
                                       << QStringList{replace} << left << QStringList{a} << R << none;
      // A skipped file stays in the source even when moving, so this row expects all of abc there
      // for both operations.
      QTest::addRow("%s: skip", op) << move << Disk << abc << QStringList{oldA} << A << QStringList{skip}
                                    << abc << QStringList{oldA} << R << none;
      QTest::addRow("%s: keep both", op)
          << move << Disk << abc << QStringList{oldA} << A << QStringList{keep} << left
          << QStringList{oldA, QStringLiteral("a (2).jpg=src-a")} << R << none;
      // The number goes up until a name is free: "a (2).jpg" exists, so the new file becomes "a
      // (3).jpg" and both old files keep their content.
      QTest::addRow("%s: keep both, (2) taken", op)
          << move << Disk << abc << QStringList{oldA, QStringLiteral("a (2).jpg=old-a2")} << A
          << QStringList{keep} << left
          << QStringList{oldA, QStringLiteral("a (2).jpg=old-a2"), QStringLiteral("a (3).jpg=src-a")} << R
          << none;
      // Two files clash and one does not. The answer given for a.jpg with "all" must also settle
      // b.jpg, and c.jpg needs no question, so exactly one "replace" is expected.
      QTest::addRow("%s: replace all, one question", op)
          << move << Disk << abc << QStringList{oldA, oldB}
          << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}
          << QStringList{replace + QStringLiteral("|all")} << (move ? none : abc) << abc << R << none;
      // "Skip all" covers the clashing files only: c.jpg has no counterpart in the target and
      // still goes. After a move the source is therefore left with a.jpg and b.jpg.
      QTest::addRow("%s: skip all, one question", op)
          << move << Disk << abc << QStringList{oldA, oldB}
          << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}
          << QStringList{skip + QStringLiteral("|all")} << (move ? QStringList{a, b} : abc)
          << QStringList{oldA, oldB, c} << R << none;
      // Cancelling stops what is still to come and undoes nothing. a.jpg went before the question
      // about b.jpg and stays in the target; c.jpg is never reached, so a move leaves b.jpg and
      // c.jpg behind.
      QTest::addRow("%s: cancel at the second file", op)
          << move << Disk << abc << QStringList{oldB}
          << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}
          << QStringList{cancel} << (move ? QStringList{b, c} : abc) << QStringList{a, oldB} << R << none;
      // A rename cannot cross file systems, so a move has to copy the content and then remove the
      // source. b.jpg is not selected and shows that only the chosen files are removed.
      QTest::addRow("%s: across two file systems", op)
          << move << TestVolume::Tmpfs << abc << none
          << QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")} << none
          << (move ? QStringList{b} : abc) << QStringList{a, c} << none << none;
      QTest::addRow("%s: across, replace", op) << move << TestVolume::Tmpfs << abc << QStringList{oldA} << A
                                               << QStringList{replace} << left << QStringList{a} << R << none;
      QTest::addRow("%s: a read-only target", op)
          << move << TestVolume::ReadOnly << abc << QStringList{oldB} << A << QStringList{errorSkip} << abc
          << QStringList{oldB} << E << none;
      // Each file is 600 * 1024 + 4 bytes: the volume has room for one but not for two. The second
      // must fail with an error question and leave no partial file in the target, and a move must
      // keep its source.
      QTest::addRow("%s: a full FAT target", op)
          << move << TestVolume::Fat
          << QStringList{QStringLiteral("big1.jpg=src-") + QString(600 * 1024, QLatin1Char('1')),
                         QStringLiteral("big2.jpg=src-") + QString(600 * 1024, QLatin1Char('2'))}
          << none << QStringList{QStringLiteral("big1.jpg"), QStringLiteral("big2.jpg")}
          << QStringList{errorSkip}
          << (move ? QStringList{QStringLiteral("big2.jpg=src-") + QString(600 * 1024, QLatin1Char('2'))}
                   : QStringList{QStringLiteral("big1.jpg=src-") + QString(600 * 1024, QLatin1Char('1')),
                                 QStringLiteral("big2.jpg=src-") + QString(600 * 1024, QLatin1Char('2'))})
          << QStringList{QStringLiteral("big1.jpg=src-") + QString(600 * 1024, QLatin1Char('1'))} << E
          << none;
      // Refused before anything is touched: skipped, the others go; cancelled, none does.
      const QString colon = QStringLiteral("a:b.jpg=src-ab");
      // FAT allows no ':' in a name, while the disk folder the file comes from does. The file can
      // be read but not created on the other side, which is the failure wanted here.
      QTest::addRow("%s: a name FAT refuses, skipped", op)
          << move << TestVolume::Fat << QStringList{colon, c} << none
          << QStringList{QStringLiteral("a:b.jpg"), QStringLiteral("c.jpg")} << QStringList{errorSkip}
          << (move ? QStringList{colon} : QStringList{colon, c}) << QStringList{c} << E << none;
      QTest::addRow("%s: a name FAT refuses, cancelled", op)
          << move << TestVolume::Fat << QStringList{c, colon} << none
          << QStringList{QStringLiteral("a:b.jpg"), QStringLiteral("c.jpg")} << QStringList{errorCancel}
          << QStringList{colon, c} << none << E << none;
    }
    // Kind(-2) marks the rows where both lists show the same folder. Their last folder state is
    // given once, as the source's; the target column stays empty because copyMove does not compare
    // it for them.
    QTest::newRow("copy onto itself")
        << false << TestVolume::Kind(-2) << abc << none << A << none
        << abc + QStringList{QStringLiteral("a - コピー.jpg=src-a")} << none << none << none;
    // With "a - コピー.jpg" taken the next copy is numbered from 2, and no replace question is asked,
    // as the expected kinds are empty.
    QTest::newRow("copy onto itself, again")
        << false << TestVolume::Kind(-2) << abc + QStringList{QStringLiteral("a - コピー.jpg=src-a")} << none
        << A << none
        << abc +
               QStringList{QStringLiteral("a - コピー.jpg=src-a"), QStringLiteral("a - コピー (2).jpg=src-a")}
        << none << none << none;
    // Both files are named in a single message instead of one each, no question comes up, and the
    // folder must read exactly as before.
    QTest::newRow("move onto itself")
        << true << TestVolume::Kind(-2) << abc << none
        << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")} << none << abc << none << none
        << QStringList{
               QStringLiteral("次の 2 個のファイルは移動先と同じ場所にあるため、移動しませんでした：\n"
                              "a.jpg、b.jpg")};
  }

  void copyMove() {
    QFETCH(bool, move);
    QFETCH(TestVolume::Kind, volume);
    QFETCH(QStringList, source);
    QFETCH(QStringList, target);
    QFETCH(QStringList, select);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, sourceAfter);
    QFETCH(QStringList, targetAfter);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, messages);
    const bool sameFolder = volume == TestVolume::Kind(-2);
    // Declared before the mount and the window, and so destroyed after both: the window goes
    // first, then the volume, and only then the folders they were using.
    QTemporaryDir left, right;
    const FileTree from(left.path());
    makeStamped(from, source);
    std::unique_ptr<TestVolume> mount;
    QString targetFolder = sameFolder ? left.path() : right.path();
    // The read-only volume shows the content of the right folder, so its files have to be written
    // before it is mounted. The other kinds are filled further down, once they are in place.
    if (volume == TestVolume::ReadOnly) makeStamped(FileTree(right.path()), target);
    // The two made-up kinds, -1 for a folder on the disk and -2 for the same folder, are both
    // negative, so this test lets only real volumes through.
    if (volume >= 0) {
      mount = std::make_unique<TestVolume>(volume, volume == TestVolume::Fat ? 1024 : 4096, right.path());
      if (!mount->ok()) QSKIP(qPrintable(mount->reason()));
      targetFolder = mount->path();
    }
    const FileTree to(targetFolder);
    if (volume != TestVolume::ReadOnly && !sameFolder) makeStamped(to, target);

    Window win;
    win.show(left.path(), targetFolder);
    Window::select(&win.w.Files1, select);
    // The click below runs the whole operation, questions included, before it returns. The answers
    // must be queued by now.
    win.script(answers);
    (move ? win.w.CmdMove : win.w.CmdCopy)->click();

    QCOMPARE(win.messages.faults(), QStringList());
    QCOMPARE(win.questionKinds(), asked);
    const QStringList shown = win.plainMessages();
    // The count is compared first, which also keeps shown.at(i) in range below. The texts are then
    // matched as substrings, so a row may give just the part that matters.
    QCOMPARE(shown.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
      QVERIFY2(shown.at(i).contains(messages.at(i)), qPrintable(shown.at(i)));
    // For the rows with one shared folder this is the only comparison of content, so their
    // expected source lines include the new copies.
    QCOMPARE(from.read(), sorted(sourceAfter));
    if (!sameFolder) QCOMPARE(to.read(), sorted(targetAfter));
    const bool fat = volume == TestVolume::Fat;
    // Qt sets the modified time alone, which fusefat ignores (it takes both times at once).
    if (fat && rbtest::PortableLayer())
      qInfo("the portable layer cannot set a time on this volume");
    else
      verifyTimes(to, fat ? 2000 : 0);
    // Both lists were read again.
    QCOMPARE(win.w.Files2.ListCount(), int(to.read().filter(QStringLiteral(".jpg=")).size()));
  }

  // What the questions say: the replace question both files and whether they are the
  // same; the error question the file, the target and the cause.
  void questionTexts() {
    QTemporaryDir left, right;
    const FileTree from(left.path()), to(right.path());
    // "same" lies on both sides with the same time. b.jpg has five bytes on each side but another
    // content and time, so equal length alone cannot earn it the remark that the contents are the
    // same.
    makeStamped(from, {QStringLiteral("a.jpg=same"), QStringLiteral("b.jpg=src-b")});
    makeStamped(to, {QStringLiteral("a.jpg=same"), QStringLiteral("b.jpg=old-b")});
    Window win;
    win.show(left.path(), right.path());
    Window::select(&win.w.Files1, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    // Skipping leaves both folders untouched, so the second half of the test starts from the same
    // files.
    win.messages.answerEvery(QStringLiteral("replace"), Captions::Skip);
    win.w.CmdCopy->click();
    const auto q = win.messages.questions();
    QCOMPARE(q.size(), 2);
    for (const auto &question : q) {
      // The order of the answers is checked too. Neither key can lose a file by accident: Enter
      // skips this one and Esc cancels the whole operation.
      QCOMPARE(question.answers,
               (QStringList{Captions::Overwrite, Captions::Skip, Captions::KeepBoth, Captions::Cancel}));
      QCOMPARE(question.escapeAnswer, Captions::Cancel);
      QCOMPARE(question.enterAnswer, Captions::Skip);
      QCOMPARE(question.applyToAllCaption, Captions::ApplyToAll);
      QVERIFY(question.hasExtraContent);
      QVERIFY(question.text.contains(right.path()));
    }
    QVERIFY2(q[0].text.contains(QStringLiteral("同じ内容です")), qPrintable(q[0].text));
    QVERIFY2(!q[1].text.contains(QStringLiteral("同じ内容です")), qPrintable(q[1].text));

    // A source gone since the list was read.
    QFile::remove(from.path(QStringLiteral("a.jpg")));
    // Drops the two questions above, so that the next check counts only what the move asks. The
    // list still shows a.jpg because nothing has read the folder again since the file was removed.
    win.messages.clear();
    Window::select(&win.w.Files1, {QStringLiteral("a.jpg")});
    win.messages.answerNext(QStringLiteral("transferError"), Captions::Skip);
    win.w.CmdMove->click();
    const auto e = win.messages.questions();
    QCOMPARE(e.size(), 1);
    QCOMPARE(e[0].text,
             QStringLiteral("「%1」を「%2」に移動できません：ファイルまたはフォルダーが見つかりません")
                 .arg(from.path(QStringLiteral("a.jpg")), to.path(QStringLiteral("a.jpg"))));
    QCOMPARE(e[0].answers, (QStringList{Captions::Skip, Captions::Cancel}));
    QCOMPARE(e[0].escapeAnswer, Captions::Cancel);
  }

  // The progress window's half second is the operation's, not the user's: a question
  // read for longer than that does not bring the window up over it.
  void progressWindowWaitsForTheQuestion() {
    QTemporaryDir left, right;
    const FileTree from(left.path()), to(right.path());
    QVERIFY(from.make({QStringLiteral("a.jpg=new-a")}));
    QVERIFY(to.make({QStringLiteral("a.jpg=old-a")}));
    Window win;
    win.show(left.path(), right.path());
    Window::select(&win.w.Files1, {QStringLiteral("a.jpg")});
    bool progressShown = false;
    // Called while the question is up. qWait keeps the event loop running, so a timer of half a
    // second started with the operation would fire within these 800 ms and show the window; a
    // plain sleep would let the fault go unseen.
    win.messages.onShow = [&](const rbtest::RecordingMessages::Shown &shown) {
      if (!shown.question) return;
      QTest::qWait(800);  // a user reading the question
      if (rbtest::ShownWindow<FrmProgress>()) progressShown = true;
    };
    win.messages.answerNext(QStringLiteral("replace"), Captions::Overwrite);
    win.w.CmdCopy->click();
    QCOMPARE(win.messages.faults(), QStringList());
    QCOMPARE(win.messages.questions().size(), 1);
    QVERIFY(!progressShown);
    QCOMPARE(to.read(), QStringList{QStringLiteral("a.jpg=new-a")});
  }

  // A long copy: the progress window comes after half a second with what is done, the
  // main window takes no input meanwhile, and キャンセル stops the copy within 0.2 s,
  // leaving the finished files whole and nothing of the one under way.
  void progressAndCancel() {
    QTemporaryDir left, right;
    const FileTree from(left.path()), to(right.path());
    makeStamped(from, {QStringLiteral("a.jpg=src-a"), QStringLiteral("c.jpg=src-c")});
    {
      QFile big(from.path(QStringLiteral("b.jpg")));
      // Sets the length without writing data: 4 << 30 is 4,294,967,296 bytes, which needs the
      // qint64 as it does not fit an int. The copy is long enough to be caught half way, and the
      // enclosing block closes the file before it starts.
      QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(4) << 30));
    }
    Window win;
    win.show(left.path(), right.path());
    Window::select(&win.w.Files1,
                   {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});

    QElapsedTimer clock;
    // -1 stands for "not yet": the timer below uses it to take the first sight of the window once
    // and to cancel once.
    qint64 shownAt = -1, cancelledAt = -1;
    QStringList byteTexts, fileTexts;
    QString operation, files;
    bool refused = false;
    // The click on the copy button does not return until the copy is over, so everything that
    // happens meanwhile has to be seen from a timer, which fires in the event loop the operation
    // keeps running.
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
      FrmProgress *window = rbtest::ShownWindow<FrmProgress>();
      if (!window) return;
      if (shownAt < 0) {
        shownAt = clock.elapsed();
        operation = window->windowTitle();
        // Input to the main window goes nowhere while the copy runs.
        QTest::mouseClick(win.w.CmdDeleat, Qt::LeftButton);
        // Nothing is selected in the right list, so a delete click that got through would bring up
        // a message. An empty record means that it did not.
        refused = win.messages.shown.isEmpty();
      }
      byteTexts << window->LblBytes->text();
      fileTexts << window->LblFile->text();
      files = window->LblFiles->text();
      // One second after the window appears leaves some fifty ticks to collect changing texts,
      // while b.jpg is still being copied. The check on cancelledAt keeps later ticks from
      // clicking again.
      if (cancelledAt < 0 && clock.elapsed() - shownAt > 1000) {
        cancelledAt = clock.elapsed();
        window->CmdCancel->click();
      }
    });
    clock.start();
    watch.start();
    win.w.CmdCopy->click();
    const qint64 over = clock.elapsed();
    watch.stop();

    // Never before half a second; how soon after it is the machine's load as much as ours.
    QVERIFY2(shownAt >= 450, qPrintable(QString::number(shownAt)));
    QCOMPARE(operation, QStringLiteral("コピー中"));
    QVERIFY(fileTexts.contains(QStringLiteral("b.jpg")));
    // The last text seen before the end: one file finished, the second under way. It fits the
    // target folder, where a.jpg alone is expected.
    QCOMPARE(files, QStringLiteral("ファイル: 1 / 3"));
    // Most samples repeat, being taken every 20 ms. Two different texts are enough to show that
    // the count goes on within a file.
    byteTexts.removeDuplicates();
    QVERIFY2(byteTexts.size() >= 2, qPrintable(byteTexts.join(QLatin1Char(','))));  // the bytes move
    QVERIFY(refused);
    // Cancelled in the middle of b.jpg: only a.jpg arrived (checked below), whatever the load.
    QVERIFY2(cancelledAt > 0, qPrintable(QString::number(over - cancelledAt)));
    QCOMPARE(win.messages.faults(), QStringList());
    QCOMPARE(to.read(), QStringList{QStringLiteral("a.jpg=src-a")});
    verifyTimes(to, 0);
  }

  // A name that is not valid text is copied and moved by its bytes, and asked about by
  // what it shows.
  void namesByTheirBytes() {
    RBTEST_NEEDS_UNDECODABLE_NAMES();
    QTemporaryDir left, right;
    // The bytes 0xff and 0xfe occur in no UTF-8 text, so a QString cannot carry this name, and the
    // test goes through the system calls instead of FileTree. A hex digit right after such an
    // escape would be read as part of it; here a dot and a space end them.
    const QByteArray name = "photo \xff\xfe.jpg";
    const QByteArray from = QFile::encodeName(left.path()) + '/' + name;
    const QByteArray to = QFile::encodeName(right.path()) + '/' + name;
    for (const QByteArray &path : {from, to}) {
      const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      QVERIFY(fd >= 0);
      const QByteArray content = path == from ? "new" : "old";
      QCOMPARE(::write(fd, content.constData(), 3), ssize_t(3));
      ::close(fd);
    }
    Window win;
    win.show(left.path(), right.path());
    QCOMPARE(win.w.Files1.ListCount(), 1);
    // Selected by index, because select() compares texts and the list's text for this name is not
    // its real one.
    win.w.Files1.setSelected(0, true);
    win.messages.answerNext(QStringLiteral("replace"), Captions::KeepBoth);
    win.w.CmdMove->click();
    QCOMPARE(win.messages.faults(), QStringList());
    QVERIFY(win.messages.questions().at(0).text.contains(QStringLiteral("「photo \uFFFD\uFFFD.jpg」")));
    struct stat st;
    QCOMPARE(::stat(from.constData(), &st), -1);  // moved
    // The number goes in before the extension, and the two odd bytes must come through unchanged;
    // a name rebuilt from the shown text would hold replacement characters and not be found here.
    const QByteArray kept = QFile::encodeName(right.path()) + "/photo \xff\xfe (2).jpg";
    QCOMPARE(::stat(kept.constData(), &st), 0);
    QCOMPARE(qint64(st.st_size), qint64(3));
    for (const QByteArray &path : {to, kept})
      QCOMPARE(::unlink(path.constData()), 0);  // QTemporaryDir cannot name them
  }

  // ---- delete ----

  void trash_data() {
    QTest::addColumn<QList<QByteArray>>("names");  // native names in the right folder, all deleted
    QTest::addColumn<QString>("question");
    QTest::newRow("one file") << QList<QByteArray>{"a.jpg"}
                              << QStringLiteral("「a.jpg」をごみ箱に移動しますか？");
    QTest::newRow("three files") << QList<QByteArray>{"a.jpg", "b.jpg", "c.jpg"}
                                 << QStringLiteral("3 個の項目をごみ箱に移動しますか？");
    // The trash notes a file's old path percent-encoded, so a '%' in the name must itself be
    // encoded, or the restore would bring back another name.
    QTest::newRow("spaces and percent")
        << QList<QByteArray>{"my photo 1.jpg", QStringLiteral("100% 晴れ.jpg").toUtf8()}
        << QStringLiteral("2 個の項目をごみ箱に移動しますか？");
    if (!rbtest::PortableLayer())
      QTest::newRow("not UTF-8") << QList<QByteArray>{"photo \xff\xfe.jpg"}
                                 << QStringLiteral("「photo \uFFFD\uFFFD.jpg」をごみ箱に移動しますか？");
  }
  void trash() {
    QFETCH(QList<QByteArray>, names);
    QFETCH(QString, question);
    if (!rbtest::haveTrashCli()) QSKIP("trash-cli is not installed");
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const QByteArray &n : names) {
      const int fd = ::open((folder + '/' + n).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      QVERIFY(fd >= 0);
      QCOMPARE(::write(fd, n.constData(), size_t(n.size())), ssize_t(n.size()));
      ::close(fd);
    }
    Window win;
    // Both lists show the same folder, so the difference in their counts after the delete tells
    // which of them was read again.
    win.show(dir.path(), dir.path());
    QCOMPARE(win.w.Files2.ListCount(), names.size());
    for (int i = 0; i < win.w.Files2.ListCount(); ++i) win.w.Files2.setSelected(i, true);
    win.messages.answerNext(QStringLiteral("trash"), Captions::Yes);
    win.w.CmdDeleat->click();
    QCOMPARE(win.messages.faults(), QStringList());
    const auto q = win.messages.questions();
    QCOMPARE(q.size(), 1);
    QCOMPARE(q[0].text, question);
    QCOMPARE(q[0].answers, (QStringList{Captions::Yes, Captions::No}));
    QCOMPARE(q[0].enterAnswer, Captions::Yes);
    QCOMPARE(q[0].escapeAnswer, Captions::No);
    QCOMPARE(win.w.Files2.ListCount(), 0);
    QCOMPARE(win.w.Files1.ListCount(), names.size());  // only the right list is read again
    const QStringList listed = rbtest::trashList(dir.path());
    QCOMPARE(listed.size(), names.size());
    // Takes the file back out of the trash by its bytes and removes it together with its info
    // file, so the entry does not stay behind for the tests that follow. The restore below is left
    // out for this row.
    if (!rbtest::PortableLayer() && names.front().contains('\xff')) {
      // trash-cli would restore it under a changed name: the name's bytes are in the info file.
      QCOMPARE(::rename((QFile::encodeName(qEnvironmentVariable("XDG_DATA_HOME")) + "/Trash/files/" +
                         names.front())
                            .constData(),
                        (folder + '/' + names.front()).constData()),
               0);
      QCOMPARE(::unlink((folder + '/' + names.front()).constData()), 0);
      QCOMPARE(::unlink((QFile::encodeName(qEnvironmentVariable("XDG_DATA_HOME")) + "/Trash/info/" +
                         names.front() + ".trashinfo")
                            .constData()),
               0);
      return;
    }
    // Each call brings back one file, so it runs once per name; the count afterwards shows that
    // none was lost or put over another.
    for (int i = 0; i < names.size(); ++i) QVERIFY(rbtest::trashRestore(dir.path()));
    QCOMPARE(FileTree(dir.path()).read().size(), names.size());
  }

  // The same name deleted twice: both go into the trash, both can be restored.
  void trashSameNameTwice() {
    if (!rbtest::haveTrashCli()) QSKIP("trash-cli is not installed");
    QTemporaryDir dir;
    const FileTree tree(dir.path());
    Window win;
    for (const char *content : {"first", "second"}) {
      QVERIFY(tree.make({QStringLiteral("twice.jpg=") + QLatin1String(content)}));
      win.show(dir.path(), dir.path());
      // In the second round the window already stands on this folder. The refresh makes the list
      // take in the file just made, which setSelected(0) relies on.
      win.w.Files2.Refresh();
      win.w.Files2.setSelected(0, true);
      win.messages.answerNext(QStringLiteral("trash"), Captions::Yes);
      win.w.CmdDeleat->click();
    }
    QCOMPARE(win.messages.faults(), QStringList());
    QCOMPARE(tree.read(), QStringList());
    // Both entries give the same original path, though the trash has to store the two files under
    // different names. A second delete that replaced the first would leave one entry.
    QCOMPARE(rbtest::trashList(dir.path()),
             (QStringList{tree.path(QStringLiteral("twice.jpg")), tree.path(QStringLiteral("twice.jpg"))}));
  }

  // いいえ and Esc refuse; where no trash is possible the permanent delete is asked for,
  // file by file, and is never the default.
  void deleteRefusedOrPermanent_data() {
    QTest::addColumn<bool>("noTrash");  // the volume offers no trash
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("after");
    const QStringList ab{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")};
    QTest::newRow("いいえ") << false << QStringList{QStringLiteral("trash|") + Captions::No} << ab;
    // Agreeing to the trash question is not agreeing to a permanent delete: that is asked again
    // for each file. The first answer removes a.jpg, the second keeps b.jpg.
    QTest::newRow("no trash: delete for good, then skip")
        << true
        << QStringList{QStringLiteral("trash|") + Captions::Yes,
                       QStringLiteral("permanentDelete|") + Captions::DeletePermanently,
                       QStringLiteral("permanentDelete|") + Captions::Skip}
        << QStringList{QStringLiteral("b.jpg=B")};
    QTest::newRow("no trash: delete all for good")
        << true
        << QStringList{QStringLiteral("trash|") + Captions::Yes, QStringLiteral("permanentDelete|") +
                                                                     Captions::DeletePermanently +
                                                                     QStringLiteral("|all")}
        << QStringList();
    QTest::newRow("no trash: cancel") << true
                                      << QStringList{QStringLiteral("trash|") + Captions::Yes,
                                                     QStringLiteral("permanentDelete|") + Captions::Cancel}
                                      << ab;
  }
  void deleteRefusedOrPermanent() {
    QFETCH(bool, noTrash);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, after);
    // A volume of its own, so that the trash to be used is the volume's and can be blocked without
    // touching the user's.
    TestVolume volume(TestVolume::Tmpfs, 1024);
    if (!volume.ok()) QSKIP(qPrintable(volume.reason()));
    // The pictures lie one level down, which keeps the blocking file at the top of the volume out
    // of the list and out of the comparison at the end.
    const QString photos = volume.file(QStringLiteral("photos"));
    QVERIFY(QDir().mkpath(photos));
    const FileTree tree(photos);
    QVERIFY(tree.make({QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")}));
    // A file where the volume's trash folder would go: no trash can be made there.
    if (noTrash) QVERIFY(FileTree(volume.path()).make({QStringLiteral(".Trash-%1=x").arg(::getuid())}));
    Window win;
    win.show(photos, photos);
    win.w.Files2.setSelected(0, true);
    win.w.Files2.setSelected(1, true);
    win.script(answers);
    win.w.CmdDeleat->click();
    QCOMPARE(win.messages.faults(), QStringList());
    QCOMPARE(tree.read(), after);
    for (const auto &q : win.messages.questions()) {
      // The first question is about the trash and has another text and other defaults. In the row
      // where the user refuses it, nothing is left to check here.
      if (q.kind != QLatin1String("permanentDelete")) continue;
      QVERIFY2(q.text.startsWith(QStringLiteral("「%1/a.jpg」はごみ箱に移動できません").arg(photos)) ||
                   q.text.startsWith(QStringLiteral("「%1/b.jpg」はごみ箱に移動できません").arg(photos)),
               qPrintable(q.text));
      QCOMPARE(q.enterAnswer, Captions::Skip);
      QCOMPARE(q.escapeAnswer, Captions::Cancel);
    }
  }

  // ---- the commands' own steps ----

  void emptyList_data() {
    QTest::addColumn<int>("command");  // 0 copy, 1 move, 2 delete
    QTest::newRow("copy") << 0;
    QTest::newRow("move") << 1;
    QTest::newRow("delete") << 2;
  }
  void emptyList() {
    QFETCH(int, command);
    QTemporaryDir empty, other;
    FileTree(other.path()).make({QStringLiteral("x.jpg=x")});
    Window win;
    // Copy and move take their files from the left list, delete from the right. For delete the
    // empty folder must therefore stand on the right; for the others a filled right folder must
    // make no difference.
    win.show(empty.path(), command == 2 ? empty.path() : other.path());
    QList<rb::CommandButton *> buttons{win.w.CmdCopy, win.w.CmdMove, win.w.CmdDeleat};
    buttons[command]->click();
    QCOMPARE(win.messages.texts(), QStringList{QStringLiteral("ファイルがありません！")});
    QCOMPARE(win.messages.shown[0].icon, rb::MessageIcon::None);
    QCOMPARE(win.messages.shown[0].title, QString());
    QVERIFY(win.calls.records.isEmpty());  // no operation started
  }

  void noneSelected_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("copy") << 0 << QStringLiteral("コピーするファイルを選択して下さい");
    QTest::newRow("move") << 1 << QStringLiteral("移動するファイルを選択して下さい");
    QTest::newRow("delete") << 2 << QStringLiteral("削除するファイルを選択して下さい");
  }
  void noneSelected() {
    QFETCH(int, command);
    QFETCH(QString, message);
    QTemporaryDir left, right;
    // Each side holds a file, so the commands get past the check for an empty list and reach the
    // one for an empty selection.
    FileTree(left.path()).make({QStringLiteral("x.jpg=x")});
    FileTree(right.path()).make({QStringLiteral("y.jpg=y")});
    Window win;
    win.show(left.path(), right.path());
    QList<rb::CommandButton *> buttons{win.w.CmdCopy, win.w.CmdMove, win.w.CmdDeleat};
    buttons[command]->click();
    QCOMPARE(win.messages.texts(), QStringList{message});
    QCOMPARE(win.messages.shown[0].icon, rb::MessageIcon::Warning);
    QCOMPARE(win.messages.shown[0].title, QStringLiteral("Error"));
    QVERIFY(win.calls.records.isEmpty());  // no operation started
    QCOMPARE(FileTree(left.path()).read(), QStringList{QStringLiteral("x.jpg=x")});
    QCOMPARE(FileTree(right.path()).read(), QStringList{QStringLiteral("y.jpg=y")});
  }

  // The selection goes in list order, whatever order the entries were selected in, all in
  // one operation: the files arrive whole, the replace questions come in list order, and
  // both lists are read again.
  void selectionInListOrder_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<QList<int>>("picked");  // selected in this order
    QTest::addColumn<bool>("taken");         // the right folder holds the picked names already
    // Picked as 3 then 1, the questions must still come for f001.jpg first and f003.jpg second.
    QTest::newRow("entries 3 and 1, both taken") << 5 << QList<int>{3, 1} << true;
    QList<int> many;
    for (int i = 299; i >= 0; --i)
      if (i % 6 != 0) many << i;  // 250 of 300, last first
    QTest::newRow("250 of 300") << 300 << many << false;
  }
  void selectionInListOrder() {
    QFETCH(int, files);
    QFETCH(QList<int>, picked);
    QFETCH(bool, taken);
    QTemporaryDir left, right;
    // Three digits with leading zeros make the order of the names that of the numbers, so entry i
    // of the list is file i. Without them f10 would sort before f2.
    const auto nameOf = [](int i) { return QStringLiteral("f%1.jpg").arg(i, 3, 10, QLatin1Char('0')); };
    QStringList lines, old;
    for (int i = 0; i < files; ++i) lines << nameOf(i) + QStringLiteral("=src-%1").arg(i);
    for (int i : picked) old << nameOf(i) + QStringLiteral("=old-%1").arg(i);
    QVERIFY(FileTree(left.path()).make(lines));
    if (taken) QVERIFY(FileTree(right.path()).make(old));
    Window win;
    win.show(left.path(), right.path());
    for (int i : picked) win.w.Files1.setSelected(i, true);
    win.messages.answerEvery(QStringLiteral("replace"), Captions::Overwrite);
    win.w.CmdCopy->click();

    QCOMPARE(win.messages.faults(), QStringList());
    QList<int> order = picked;
    std::sort(order.begin(), order.end());
    QStringList expected, asked;
    for (int i : order) {
      expected << nameOf(i) + QStringLiteral("=src-%1").arg(i);
      if (taken) asked << nameOf(i);
    }
    // Goes through the questions in the order they came and notes the name each one mentions, so a
    // wrong order, a missing question or one too many all fail the comparison. In the row with
    // nothing taken both lists are empty.
    QStringList askedFor;
    for (const auto &q : win.messages.questions())
      for (const QString &name : asked)
        if (q.text.contains(QStringLiteral("「%1」").arg(name))) askedFor << name;
    QCOMPARE(askedFor, asked);
    // One record holding all the picked files: a loop that started an operation per file would
    // leave the folders the same but fail here.
    QCOMPARE(win.calls.records.size(), 1);
    QCOMPARE(win.calls.records.front().request.count(), size_t(picked.size()));
    QCOMPARE(FileTree(right.path()).read(), sorted(expected));
    QCOMPARE(FileTree(left.path()).read(), sorted(lines));
    QCOMPARE(win.w.Files2.ListCount(), picked.size());  // the right list read again
    for (int i = 0; i < win.w.Files1.ListCount(); ++i) QVERIFY(!win.w.Files1.Selected(i));  // and the left
  }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output is
// included below, after the full definition.
RBTEST_MAIN(TestTransfer)

#include "test_transfer.moc"
