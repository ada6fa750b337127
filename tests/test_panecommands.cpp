// The pane commands of the main window: "->" and "<-", select-all and the size of the
// right list's selection, driven through the real window on real files.
#include "MainWindowFixture.h"
#include "PlatformLayer.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

using rbtest::RecordingMessages;
using rbtest::TestDir;

namespace {

// Each test builds its own Window after its TestDir, so the window is destroyed first and the
// folder is still there while it closes.
struct Window : rbtest::LoadedWindow {
  // The user's Ctrl+click on entry i of the right list (toggles it, moves the focus).
  void ctrlClick(int i) {
    // The click goes to the middle of the entry's rectangle, so the entry has to be scrolled into
    // view before ItemRect is read.
    w.File2->ScrollTo(i);
    QTest::mouseClick(w.File2, Qt::LeftButton, Qt::ControlModifier, w.File2->ItemRect(i).center());
  }

  // The labels that "->" must hide; rightPaneToLeftFolder shows them first, then expects each one
  // hidden.
  QList<QWidget *> viewLabels() const {
    return {w.LabelFileSize, w.LblNaname, w.LblFileSousu, w.LblFileCount};
  }
};

// A file of exactly `bytes`, sparse, so gigabytes cost nothing.
void makeFile(const QString &path, qint64 bytes) {
  // WriteOnly empties an existing file before resize sets the length, so the size is exact on
  // reuse too. A failure aborts the whole run through qFatal, because a wrong file size would make
  // the later checks meaningless.
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || !f.resize(bytes)) qFatal("cannot make %s", qPrintable(path));
}

}  // namespace

// Qt Test runs the private slots as tests, in the order declared; a slot ending in _data supplies
// the rows for the test of the same name. A failed QCOMPARE or QVERIFY returns from the slot at
// once, so cleanup has to rest on destructors and scope guards.
class TestPaneCommands : public QObject {
  Q_OBJECT

  static void directions() {
    // Shared by both sync tests: true presses CmdDouki1 and checks the right pane, false presses
    // CmdDouki2 and checks the left.
    QTest::addColumn<bool>("toRight");
    QTest::newRow("->") << true;
    QTest::newRow("<-") << false;
  }

 private slots:
  // Qt Test calls this before every test function and every data row, so it runs ahead of each
  // Window's construction.
  void init() { rbtest::ClearStoredFolders(); }

  // ---- size display ----

  void sizeOfSelection_data() {
    QTest::addColumn<QList<qint64>>("sizes");  // files f0.jpg, f1.jpg, ... in list order
    QTest::addColumn<QList<int>>("picked");    // Ctrl+clicked, in this order
    QTest::addColumn<QString>("text");
    // Being qint64, it makes products such as 1024 * KB 64-bit as well.
    const qint64 KB = 1024;
    QTest::newRow("one file of 1500 bytes") << QList<qint64>{1500} << QList<int>{0} << QStringLiteral("1KB");
    // 1500 / 1024 truncates to 1 for each file, giving 3; truncating the sum instead, 4500 / 1024,
    // would give 4.
    QTest::newRow("three of 1500 bytes: each truncated first")
        << QList<qint64>{1500, 1500, 1500} << QList<int>{0, 1, 2} << QStringLiteral("3KB");
    // Each file counts as 0, although together their 2046 bytes exceed 1 KB. The picks run
    // backwards through the list, so click order must not matter.
    QTest::newRow("two of 1023 bytes")
        << QList<qint64>{1023, 1023} << QList<int>{1, 0} << QStringLiteral("0KB");
    QTest::newRow("1023 KB") << QList<qint64>{1023 * KB + 1023} << QList<int>{0} << QStringLiteral("1023KB");
    // The switch to MB comes at 1024 KB. Two decimals at most are shown and trailing zeros go, but
    // the point stays: 1 gives "1.", 1.5 gives "1.5", and 1100 / 1024 = 1.074 gives "1.07".
    QTest::newRow("1024 KB keeps the point")
        << QList<qint64>{1024 * KB} << QList<int>{0} << QStringLiteral("1.MB");
    QTest::newRow("1100 KB") << QList<qint64>{1100 * KB} << QList<int>{0} << QStringLiteral("1.07MB");
    // The 100-byte file between the two is not picked; 1024 + 512 = 1536 KB, which is 1.5 MB.
    QTest::newRow("1536 KB over two files")
        << QList<qint64>{1024 * KB, 100, 512 * KB} << QList<int>{2, 0} << QStringLiteral("1.5MB");
    QTest::newRow("only the selected count")
        << QList<qint64>{1024 * KB, 1500} << QList<int>{1} << QStringLiteral("1KB");
    // 2^31 bytes is one more than a signed 32-bit integer holds, hence also the LL on the literal.
    QTest::newRow("exactly 2 GB") << QList<qint64>{2LL << 30} << QList<int>{0} << QStringLiteral("2048.MB");
    // The small file adds 1 KB to 3145728 KB, too little to reach the second decimal.
    QTest::newRow("3 GB sparse and a small one")
        << QList<qint64>{3LL << 30, 1500} << QList<int>{0, 1} << QStringLiteral("3072.MB");
    // Clicking the same entry twice selects and then deselects it, so the last click arrives with
    // an empty selection.
    QTest::newRow("none selected") << QList<qint64>{1500} << QList<int>{0, 0} << QStringLiteral("0KB");
  }

  void sizeOfSelection() {
    QFETCH(QList<qint64>, sizes);
    QFETCH(QList<int>, picked);
    QFETCH(QString, text);
    TestDir dir;
    // No row has more than ten files, so the one-digit suffix keeps name order equal to index
    // order.
    for (int i = 0; i < sizes.size(); ++i) makeFile(dir.file(QStringLiteral("f%1.jpg").arg(i)), sizes.at(i));
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    QCOMPARE(w.Files2.ListCount(), sizes.size());
    // Hidden beforehand so that the visibility check below proves the click shows it.
    w.LabelFileSize2->hide();
    for (int i : picked) win.ctrlClick(i);
    QCOMPARE(w.LabelFileSize2->Caption(), text);
    // isVisibleTo asks about the label relative to its frame, so the answer does not depend on the
    // window being on screen.
    QVERIFY(w.LabelFileSize2->isVisibleTo(w.Frame1));
    QCOMPARE(w.state.DestPath, dir.path());  // normalised: no trailing separator
    QVERIFY2(win.messages.shown.isEmpty(), qPrintable(win.messages.texts().join(QLatin1Char('\n'))));
  }

  // IndexPoint follows the list's current item, which need not be selected; with nothing
  // selected it keeps its value.
  void indexPointFollowsTheCurrentItem() {
    TestDir dir;
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
      makeFile(dir.file(QString::fromLatin1(n)), 2048);
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.ctrlClick(0);
    win.ctrlClick(2);
    QCOMPARE(w.state.IndexPoint, 2);
    QTest::keyClick(w.File2, Qt::Key_Down, Qt::ControlModifier);  // focus to d.jpg, selection kept
    QCOMPARE(w.Files2.ListIndex(), 3);
    QVERIFY(!w.Files2.Selected(3));
    QCOMPARE(w.state.IndexPoint, 3);
    // a.jpg and c.jpg remain selected at 2 KB each; d.jpg has the focus but does not count.
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("4KB"));

    // Both entries were selected, so these clicks toggle them off.
    win.ctrlClick(0);
    win.ctrlClick(2);  // nothing selected now
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("0KB"));
    // 42 lies outside the four-entry list, so any write of a real index would show.
    w.state.IndexPoint = 42;
    w.Files2.setListIndex(1);  // code moving the current item, then the list's click
    w.File2_Click();
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("0KB"));
    QCOMPARE(w.state.IndexPoint, 42);
  }

  void vanishedFileIsReportedAndTheProgramGoesOn() {
    TestDir dir;
    makeFile(dir.file(QStringLiteral("a.jpg")), 1500);
    makeFile(dir.file(QStringLiteral("b.jpg")), 3000);
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.ctrlClick(0);
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("1KB"));
    QVERIFY(QFile::remove(dir.file(QStringLiteral("a.jpg"))));  // another program deletes it

    // a.jpg is still listed and selected, so sizing the selection runs into the missing file. Had
    // it been skipped, the caption would be 2KB from b.jpg's 3000 bytes.
    win.ctrlClick(1);
    QCOMPARE(win.messages.shown.size(), 1);
    const auto &shown = win.messages.shown.first();
    QVERIFY2(shown.text.contains(dir.file(QStringLiteral("a.jpg"))), qPrintable(shown.text));
    QCOMPARE(shown.title, QStringLiteral("Renbanker"));
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("1KB"));  // the display ended at the failure

    win.ctrlClick(0);  // the gone file deselected: the display works again
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("2KB"));
    // Still the one message from before: the second click reported nothing new.
    QCOMPARE(win.messages.shown.size(), 1);
  }

  // A name whose bytes are not valid text (an old camera's Shift_JIS name) is reached by
  // those bytes: its size shows like any other's.
  void nameThatIsNotTextIsSizedByItsBytes() {
    RBTEST_NEEDS_UNDECODABLE_NAMES();
    TestDir dir;
    const QByteArray native = QFile::encodeName(dir.path()) + QByteArray("/\x83\x65\x83\x58\x83\x67.jpg");
    // Created through POSIX calls because makeFile takes a QString, which cannot carry these
    // bytes.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    // 2148 bytes, which truncates to 2 KB.
    QCOMPARE(::ftruncate(fd, 2048 + 100), 0);
    ::close(fd);
    // Declared after dir, so it runs before dir's destructor, on early returns as well.
    const auto removeIt = qScopeGuard([&] { ::unlink(native.constData()); });  // Qt cannot name it
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    QCOMPARE(w.Files2.ListCount(), 1);
    QVERIFY(!w.Files2.IsFaithfulName(0));
    // Selecting by code raises no click, so the handler is called directly.
    w.Files2.setSelected(0, true);
    w.File2_Click();
    QCOMPARE(win.messages.texts(), QStringList());
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("2KB"));
  }

  // ---- select-all ----

  void selectAllSelectsEveryFileWithoutSizing() {
    TestDir dir;
    // Padding to three digits makes name order match index order, p000 to p499.
    for (int i = 0; i < 500; ++i)
      makeFile(dir.file(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), 1024);
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    QCOMPARE(w.Files2.ListCount(), 500);
    // Were a size computed, the vanished file would be reported and these overwritten.
    QVERIFY(QFile::remove(dir.file(QStringLiteral("p250.jpg"))));
    // Marker values that a sizing pass would replace.
    w.LabelFileSize2->setCaption(QStringLiteral("7KB"));
    w.state.DestPath = QStringLiteral("untouched");
    QSignalSpy clicks(w.File2, &rb::FileListBox::Click);

    QTest::mouseClick(w.CmdAllFile, Qt::LeftButton);
    for (int i = 0; i < 500; ++i) QVERIFY2(w.Files2.Selected(i), qPrintable(QString::number(i)));
    QCOMPARE(clicks.size(), 0);  // selecting by code raises no click, so no size is worked out
    QVERIFY(!w.LabelFileSize2->isVisibleTo(w.Frame1));
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("7KB"));
    QCOMPARE(w.state.DestPath, QStringLiteral("untouched"));
    QVERIFY(w.File2->updatesEnabled());  // the list paints again
    QVERIFY(win.messages.shown.isEmpty());

    // The next click shows the size again.
    makeFile(dir.file(QStringLiteral("p250.jpg")), 1024);
    // The whole selection is sized now, so p250.jpg had to exist again. The click deselects
    // p000.jpg, leaving 499 files of 1 KB.
    win.ctrlClick(0);
    QVERIFY(w.LabelFileSize2->isVisibleTo(w.Frame1));
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("499KB"));
  }

  void selectAllOnAnEmptyListOnlyHidesTheLabel() {
    TestDir dir;
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    // Shown first, so that the hiding can be observed.
    w.LabelFileSize2->show();
    QSignalSpy clicks(w.File2, &rb::FileListBox::Click);
    QTest::mouseClick(w.CmdAllFile, Qt::LeftButton);
    QVERIFY(!w.LabelFileSize2->isVisibleTo(w.Frame1));
    QCOMPARE(clicks.size(), 0);
    QVERIFY(win.messages.shown.isEmpty());
  }

  // ---- "->" and "<-" ----

  void rightPaneToLeftFolder() {
    TestDir left, right;
    makeFile(left.file(QStringLiteral("l.jpg")), 10);
    left.mkdir(QStringLiteral("sub"));
    makeFile(right.file(QStringLiteral("r.jpg")), 10);
    Window win;
    auto &w = win.w;
    w.SetLeftFolder(left.path());
    w.SetRightFolder(right.path());
    for (QWidget *label : win.viewLabels()) label->show();
    // A non-zero start makes the reset to 0 visible.
    w.state.IndexPoint = 5;

    QTest::mouseClick(w.CmdDouki1, Qt::LeftButton);
    QVERIFY(win.messages.shown.isEmpty());
    QCOMPARE(w.Drive2->Drive(), w.Drive1->Drive());
    QCOMPARE(w.Folders2.Path(), left.path());
    QCOMPARE(w.Files2.Path(), left.path());
    QCOMPARE(w.Files3.Path(), left.path());
    QCOMPARE(w.Files2.ListCount(), 1);
    QCOMPARE(w.Files2.List(0), QStringLiteral("l.jpg"));
    QCOMPARE(w.state.IndexPoint, 0);
    for (QWidget *label : win.viewLabels()) QVERIFY(!label->isVisibleTo(&w));
    // The source pane must stay where it was.
    QCOMPARE(w.Folders1.Path(), left.path());
  }

  void leftPaneToRightFolderLeavesTheRightPane() {
    TestDir left, right;
    makeFile(right.file(QStringLiteral("r1.jpg")), 10);
    makeFile(right.file(QStringLiteral("r2.jpg")), 10);
    Window win;
    auto &w = win.w;
    w.SetLeftFolder(left.path());
    w.SetRightFolder(right.path());
    // The selection serves as a marker: re-reading the list would lose it. Likewise the 5 below
    // would become 0 if this direction reset IndexPoint as "->" does.
    w.Files2.setSelected(1, true);
    w.state.IndexPoint = 5;

    QTest::mouseClick(w.CmdDouki2, Qt::LeftButton);
    QVERIFY(win.messages.shown.isEmpty());
    QCOMPARE(w.Drive1->Drive(), w.Drive2->Drive());
    QCOMPARE(w.Folders1.Path(), right.path());
    QCOMPARE(w.Files1.Path(), right.path());
    QCOMPARE(w.Files1.ListCount(), 2);
    QVERIFY(w.Files2.Selected(1));  // not re-read
    QCOMPARE(w.state.IndexPoint, 5);
  }

  // Already on the same folder, the command still re-reads it.
  void syncRereadsTheFolder_data() { directions(); }

  void syncRereadsTheFolder() {
    QFETCH(bool, toRight);
    TestDir dir;
    makeFile(dir.file(QStringLiteral("old.jpg")), 10);
    Window win;
    auto &w = win.w;
    w.SetLeftFolder(dir.path());
    w.SetRightFolder(dir.path());
    // Added after both panes were loaded, so they can appear only through a fresh read.
    makeFile(dir.file(QStringLiteral("new.jpg")), 10);
    const QString sub = dir.mkdir(QStringLiteral("added"));

    QTest::mouseClick(toRight ? w.CmdDouki1 : w.CmdDouki2, Qt::LeftButton);
    rb::FileListModel *files = toRight ? &w.Files2 : &w.Files1;
    rb::FolderTreeModel *folders = toRight ? &w.Folders2 : &w.Folders1;
    QCOMPARE(files->ListCount(), 2);
    bool listed = false;
    // The tree holds other folders too, so the new one is searched for by full path instead of at
    // a fixed index.
    for (int i = 0; i < folders->ListCount(); ++i) listed = listed || folders->List(i) == sub;
    QVERIFY2(listed, "the new subfolder is listed");
    QVERIFY(win.messages.shown.isEmpty());
  }

  // The other pane's folder was deleted meanwhile: the error report, and the pane that
  // was to follow stays where it was.
  void syncToAVanishedFolder_data() { directions(); }

  void syncToAVanishedFolder() {
    QFETCH(bool, toRight);
    TestDir kept;
    makeFile(kept.file(QStringLiteral("k.jpg")), 10);
    // Held by pointer so the folder can be deleted mid-test, while the window still points at it.
    auto doomed = std::make_unique<TestDir>();
    const QString gone = doomed->path();
    Window win;
    auto &w = win.w;
    rb::FolderTreeModel *follower = toRight ? &w.Folders2 : &w.Folders1;
    rb::FileListModel *followerFiles = toRight ? &w.Files2 : &w.Files1;
    // Both folders must be set while they exist; the deletion comes afterwards.
    toRight ? w.SetRightFolder(kept.path()) : w.SetLeftFolder(kept.path());
    toRight ? w.SetLeftFolder(gone) : w.SetRightFolder(gone);
    doomed.reset();
    QVERIFY(!QFileInfo::exists(gone));

    QTest::mouseClick(toRight ? w.CmdDouki1 : w.CmdDouki2, Qt::LeftButton);
    QCOMPARE(win.messages.shown.size(), 1);
    const auto &shown = win.messages.shown.first();
    QCOMPARE(shown.title, QStringLiteral("Error"));
    QCOMPARE(shown.icon, rb::MessageIcon::None);
    QVERIFY2(shown.text.contains(gone), qPrintable(shown.text));
    QCOMPARE(follower->Path(), kept.path());
    QCOMPARE(followerFiles->Path(), kept.path());
    // k.jpg is still listed, so the failed sync did not empty the follower's list either.
    QCOMPARE(followerFiles->ListCount(), 1);
  }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file and
// not in a header.
RBTEST_MAIN(TestPaneCommands)
#include "test_panecommands.moc"
