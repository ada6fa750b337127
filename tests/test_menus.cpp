// The extension and operation-mode menus and the version dialog, through the real main
// window's menu items.
#include "MainWindowFixture.h"
#include "app/FrmHelp.h"
#include "toolkit/Controls.h"
#include "toolkit/Twips.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

using rbtest::ListedNames;
using rbtest::RecordingMessages;
using rbtest::TestDir;

namespace {

using Window = rbtest::LoadedWindow;

// Collects every checked index rather than the first, so comparing the result with a list of one
// item proves both that this item is checked and that no other is.
QList<int> checkedItems(const rb::MenuItemArray *items) {
  QList<int> on;
  for (int i = 0; i < items->Count(); ++i)
    if (items->Checked(i)) on << i;
  return on;
}

// What the mode decides: which of each pair of controls on the same spot is shown.
struct ModeControls {
  // The initializers of both constructors follow this order. A new control needs a field here and
  // an entry in each constructor.
  bool copy, quiqCopy, move, quiqMove, hyoujyun, quiq;
  // isVisibleTo asks whether a control would show if the window did, so the answer does not depend
  // on the window itself being on the screen.
  explicit ModeControls(const rb::MainFormRenbanker &w)
      : copy(w.CmdCopy->isVisibleTo(&w)),
        quiqCopy(w.CmdQuiqCopy->isVisibleTo(&w)),
        move(w.CmdMove->isVisibleTo(&w)),
        quiqMove(w.CmdQuiqMove->isVisibleTo(&w)),
        hyoujyun(w.LblHyoujyun->isVisibleTo(&w)),
        quiq(w.LblQuiq->isVisibleTo(&w)) {}
  // The two states a test may expect. They are built from one flag, so in each pair exactly one
  // control is shown.
  static ModeControls standard() { return ModeControls(true); }
  static ModeControls quick() { return ModeControls(false); }
  // All six flags have to agree. A half-switched window, say with both copy and quiqCopy shown,
  // equals neither standard() nor quick().
  bool operator==(const ModeControls &) const = default;

 private:
  // Private, so outside code builds expectations through standard() and quick(). A window passed
  // by pointer, which would convert to bool, does not compile there.
  explicit ModeControls(bool standard)
      : copy(standard),
        quiqCopy(!standard),
        move(standard),
        quiqMove(!standard),
        hyoujyun(standard),
        quiq(!standard) {}
};

// What the modal dialog looked like while it was up, and the main window at that time.
struct SeenDialog {
  // Stays false when no version dialog was up at the time of looking. The other fields mean
  // something only when this one is true.
  bool seen = false;
  bool modal = false;
  QRect frame, mainFrame;
  bool survivedEscape = false;
};

}  // namespace

// The folder is filled once and shared by all cases, which only list it. A case that has to change
// or remove a folder makes its own, as extensionChoiceFailureStopsAtTheFailedList does.
class TestMenus : public QObject {
  Q_OBJECT

  TestDir m_dir;

 private slots:
  // The names hold near misses as well as matches: "kjpeg" has no dot, "l.jpg.txt" and "w.jpg.xmp"
  // carry jpg in the middle, "m.mpga" goes on after mpg. Mixed case shows that patterns ignore it.
  // The leading letters run alphabetically, which fixes the order the expected lists are written
  // in.
  void initTestCase() {
    for (const char *n : {"a.jpg",  "b.JPEG", "c.gif",  "d.bmp",     "e.ico",  "f.txt", "g.mp3",     "h.mpg",
                          "i.MPEG", "j.wav",  "kjpeg",  "l.jpg.txt", "m.mpga", "n.png", "o.webp",    "p.tif",
                          "q.TIFF", "r.heic", "s.HEIF", "t.CR2",     "u.nef",  "v.Dng", "w.jpg.xmp", "x.arw"})
      m_dir.write(QString::fromLatin1(n));
  }

  // Qt Test calls this before each data row too. The second row of kindRemembered is a first start
  // again, although the row before it left "heic" stored.
  void init() { rbtest::ClearStoredFolders(); }

  // ---- extension menu ----

  void extensionChoice_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("listed");
    // Names the row by index and extension, such as "6 .mpg", and widens the plain literals. Rows
    // 12 and 13 have no extension to be named by, so they are added by hand below.
    auto row = [](int i, const char *pattern, const char *ext, const QStringList &listed) {
      QTest::addRow("%d %s", i, ext) << i << QString::fromLatin1(pattern) << QString::fromLatin1(ext)
                                     << listed;
    };
    // With the dot in "*.jpeg", the file "kjpeg" is left out. The pattern a window starts with
    // lacks that dot and lists it.
    row(0, "*.jpg;*.jpeg", ".jpg", {QStringLiteral("a.jpg"), QStringLiteral("b.JPEG")});
    row(1, "*.gif", ".gif", {QStringLiteral("c.gif")});
    row(2, "*.bmp", ".bmp", {QStringLiteral("d.bmp")});
    row(3, "*.ico", ".ico", {QStringLiteral("e.ico")});
    // "l.jpg.txt" belongs here and not in row 0, because a pattern has to match up to the end of
    // the name.
    row(4, "*.txt", ".txt", {QStringLiteral("f.txt"), QStringLiteral("l.jpg.txt")});
    row(5, "*.mp3", ".mp3", {QStringLiteral("g.mp3")});
    row(6, "*.mpg;*.mpeg", ".mpg", {QStringLiteral("h.mpg"), QStringLiteral("i.MPEG")});
    row(7, "*.wav", ".wav", {QStringLiteral("j.wav")});
    // The kinds cameras and phones write; the last two keep each file's own extension.
    row(8, "*.png", ".png", {QStringLiteral("n.png")});
    row(9, "*.webp", ".webp", {QStringLiteral("o.webp")});
    row(10, "*.tif;*.tiff", ".tif", {QStringLiteral("p.tif"), QStringLiteral("q.TIFF")});
    row(11, "*.heic;*.heif", ".heic", {QStringLiteral("r.heic"), QStringLiteral("s.HEIF")});
    const char *raw = "*.cr2;*.cr3;*.nef;*.arw;*.raf;*.orf;*.rw2;*.dng;*.pef;*.srw";
    const QStringList raws = {QStringLiteral("t.CR2"), QStringLiteral("u.nef"), QStringLiteral("v.Dng"),
                              QStringLiteral("x.arw")};
    // The empty extension is what extensionChoice takes as the sign that OwnExtensions must be on.
    QTest::addRow("12 RAW") << 12 << QString::fromLatin1(raw) << QString() << raws;
    QTest::addRow("13 every picture")
        << 13
        << QStringLiteral("*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;") + QString::fromLatin1(raw)
        << QString()
        << QStringList{QStringLiteral("a.jpg"),  QStringLiteral("b.JPEG"), QStringLiteral("n.png"),
                       QStringLiteral("o.webp"), QStringLiteral("p.tif"),  QStringLiteral("q.TIFF"),
                       QStringLiteral("r.heic"), QStringLiteral("s.HEIF")} +
               raws;
  }

  void extensionChoice() {
    QFETCH(int, index);
    QFETCH(QString, pattern);
    QFETCH(QString, extension);
    QFETCH(QStringList, listed);
    Window win;
    auto &w = win.w;
    w.SetLeftFolder(m_dir.path());
    w.SetRightFolder(m_dir.path());
    // For an index below 8 the sum modulo 8 is a different item: 0 gives 3, 5 gives 0. From 8 up
    // the result is below 8, as 13 gives 0. So the choice under test has to move the mark, and a
    // mark that merely stayed put cannot pass.
    w.Kaku->Item((index + 3) % 8)->trigger();  // the check mark starts elsewhere

    w.Kaku->Item(index)->trigger();
    QCOMPARE(checkedItems(w.Kaku), QList<int>{index});
    // One choice has to reach the left list, the right list and the view mode list alike, both in
    // pattern and in the files shown.
    for (const rb::FileListModel *list : {&w.Files1, &w.Files2, &w.Files3}) {
      QCOMPARE(list->Pattern(), pattern);
      QCOMPARE(ListedNames(*list), listed);
    }
    QCOMPARE(w.state.Extension, extension);
    // The two settings go together: a kind with one extension of its own turns OwnExtensions off,
    // and a kind without one turns it on.
    QCOMPARE(w.state.OwnExtensions, extension.isEmpty());
    QVERIFY(win.messages.shown.isEmpty());
  }

  // The menu in its order: the first eight items, a separator, the kinds of pictures.
  void extensionMenuItems() {
    Window win;
    QStringList items;
    for (QAction *a : win.w.MnuKakucyoushi->actions())
      items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items,
             (QStringList{QStringLiteral(" jpg"), QStringLiteral(" gif"), QStringLiteral(" bmp"),
                          QStringLiteral(" ico"), QStringLiteral(" txt"), QStringLiteral(" mp3"),
                          QStringLiteral(" mpg"), QStringLiteral(" wav"), QStringLiteral("-"),
                          QStringLiteral(" png"), QStringLiteral(" webp"), QStringLiteral(" tif"),
                          QStringLiteral(" heic"), QStringLiteral(" RAW"), QStringLiteral(" 写真すべて")}));
    // The separator has no place in the item array: the menu has 15 actions for 14 items, so "
    // png" is the tenth action but Item(8). The indexes used throughout these cases are those of
    // the array.
    QCOMPARE(win.w.Kaku->Count(), 14);
  }

  // The kind is remembered beside the folders ("Kind"), by the two exits that store them
  // and not by the close box; the next start lists it and renames to it. A kind missing or
  // unknown starts on " jpg" with the start's own pattern.
  void kindRemembered_data() {
    QTest::addColumn<QString>("stored");  // before the start; "-" none
    QTest::addColumn<int>("startsOn");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<int>("nextStartsOn");
    QTest::addColumn<QString>("nextPattern");
    QTest::newRow("first start, heic, 終了") << "-" << 0 << 11 << "button"
                                             << "heic" << 11 << "*.heic;*.heif";
    QTest::newRow("first start, every picture, 終了(&X)")
        << "-" << 0 << 13 << "menu"
        << "photos" << 13
        << "*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.cr2;*.cr3;*.nef;*.arw;*.raf;*.orf;*.rw2;*."
           "dng;"
           "*.pef;*.srw";
    // Choosing png changes the window but not the store, since the close box writes nothing. The
    // next start is therefore on RAW again.
    QTest::newRow("stored RAW, png, close box keeps RAW")
        << "raw" << 12 << 8 << "close"
        << "raw" << 12 << "*.cr2;*.cr3;*.nef;*.arw;*.raf;*.orf;*.rw2;*.dng;*.pef;*.srw";
    // Even with "jpg" stored, the next start takes the start pattern "*.jpg;*jpeg" and not the one
    // the menu item sets.
    QTest::newRow("stored png, back to jpg") << "png" << 8 << 0 << "button"
                                             << "jpg" << 0 << "*.jpg;*jpeg";
    // The stored word has to match exactly: capitals and a trailing blank make it unknown. The
    // start falls back to item 0, and the close box leaves the odd value as it was.
    QTest::newRow("garbage") << "HEIC " << 0 << 9 << "close"
                             << "HEIC " << 0 << "*.jpg;*jpeg";
  }
  void kindRemembered() {
    QFETCH(QString, stored);
    QFETCH(int, startsOn);
    QFETCH(int, chosen);
    QFETCH(QString, way);
    QFETCH(QString, storedAfter);
    QFETCH(int, nextStartsOn);
    QFETCH(QString, nextPattern);
    if (stored != QLatin1String("-")) rbtest::Store(QStringLiteral("setting/Kind"), stored);
    // Stored before the window is built, since the start reads it. The second window is expected
    // to open Files2 on this same folder.
    rbtest::StoreFolder(QStringLiteral("Ichi2"), m_dir.path());
    {
      // The inner scope destroys the first window before the next one is built, so the second
      // start depends on what was stored and not on a window still alive.
      Window win;
      auto &w = win.w;
      QCOMPARE(checkedItems(w.Kaku), QList<int>{startsOn});
      w.Kaku->Item(chosen)->trigger();
      rbtest::Leave(w, way);
      QVERIFY(win.messages.shown.isEmpty());
    }
    QCOMPARE(rbtest::Stored(QStringLiteral("setting/Kind")), storedAfter);
    Window next;
    QCOMPARE(checkedItems(next.w.Kaku), QList<int>{nextStartsOn});
    QCOMPARE(next.w.Files2.Path(), m_dir.path());
    for (const rb::FileListModel *list : {&next.w.Files1, &next.w.Files2, &next.w.Files3})
      QCOMPARE(list->Pattern(), nextPattern);
    // Items 12 and 13 are the kinds that keep each file's extension, so both state fields follow
    // from the index alone.
    QCOMPARE(next.w.state.OwnExtensions, nextStartsOn >= 12);
    QCOMPARE(next.w.state.Extension.isEmpty(), nextStartsOn >= 12);
    QVERIFY(!ListedNames(next.w.Files2).isEmpty());
  }

  void choosingTheCheckedExtensionAgainKeepsIt() {
    Window win;
    auto &w = win.w;
    w.SetRightFolder(m_dir.path());
    QCOMPARE(checkedItems(w.Kaku), QList<int>{0});
    QCOMPARE(w.Files2.Pattern(), QStringLiteral("*.jpg;*jpeg"));  // the start pattern
    QCOMPARE(ListedNames(w.Files2),
             (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.JPEG"), QStringLiteral("kjpeg")}));

    // Choosing the checked item is not without effect: the mark stays, but the start pattern gives
    // way to the menu's "*.jpg;*.jpeg", and "kjpeg" drops out of the list.
    w.Kaku->Item(0)->trigger();
    QCOMPARE(checkedItems(w.Kaku), QList<int>{0});
    QCOMPARE(ListedNames(w.Files2), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.JPEG")}));
    QCOMPARE(w.state.Extension, QStringLiteral(".jpg"));
  }

  void extensionChoiceIsAcceptedInViewMode() {
    Window win;
    auto &w = win.w;
    w.SetRightFolder(m_dir.path());
    // The flag is set directly, without the view mode button, so that only the menu's own check of
    // it is tested. The mode menu refuses in this state; the extension menu must not.
    w.state.ViewMode = true;
    w.Kaku->Item(1)->trigger();
    QCOMPARE(w.Files3.Pattern(), QStringLiteral("*.gif"));
    QCOMPARE(ListedNames(w.Files3), QStringList{QStringLiteral("c.gif")});
    QCOMPARE(w.state.Extension, QStringLiteral(".gif"));
    QVERIFY(win.messages.shown.isEmpty());
  }

  // The left folder went away: the report, with the check mark already moved and the
  // later lists and the extension as they were.
  void extensionChoiceFailureStopsAtTheFailedList() {
    // Held by pointer so that the folder can be deleted in the middle of the case. The path is
    // copied first, because the object that knows it goes too.
    auto left = std::make_unique<TestDir>();
    const QString gone = left->path();
    Window win;
    auto &w = win.w;
    w.SetLeftFolder(gone);
    w.SetRightFolder(m_dir.path());
    // Deleted only after the window has taken it as its left folder, so the failure comes from the
    // menu choice and not from SetLeftFolder.
    left.reset();

    w.Kaku->Item(2)->trigger();
    QCOMPARE(win.messages.shown.size(), 1);
    QCOMPARE(win.messages.shown.first().title, QStringLiteral("Error"));
    QVERIFY2(win.messages.shown.first().text.contains(gone), qPrintable(win.messages.shown.first().text));
    QCOMPARE(checkedItems(w.Kaku), QList<int>{2});
    QCOMPARE(w.Files2.Pattern(), QStringLiteral("*.jpg;*jpeg"));
    QCOMPARE(w.state.Extension, QStringLiteral(".jpg"));
  }

  // ---- mode menu ----

  void modeChoice() {
    Window win;
    auto &w = win.w;
    QCOMPARE(checkedItems(w.Dousa), QList<int>{0});
    QVERIFY(ModeControls(w) == ModeControls::standard());

    // The warning is waited for before the buttons change.
    bool standardWhileWarned = false;
    // Runs while the warning is being shown, the one moment at which the state is already quick
    // and the controls are still standard. Each further warning overwrites the flag, and the
    // second one finds quick controls, so the flag is checked before the item is triggered again.
    win.messages.onShow = [&](const RecordingMessages::Shown &) {
      standardWhileWarned = w.state.QuickMode && ModeControls(w) == ModeControls::standard();
    };
    w.Dousa->Item(1)->trigger();
    QCOMPARE(win.messages.shown.size(), 1);
    QCOMPARE(win.messages.shown.first().text, QStringLiteral("同名ファイルはすべて上書きされます"));
    QCOMPARE(win.messages.shown.first().icon, rb::MessageIcon::None);
    QCOMPARE(win.messages.shown.first().title, QStringLiteral("クイックモード"));
    QVERIFY(standardWhileWarned);
    QVERIFY(w.state.QuickMode);
    QCOMPARE(checkedItems(w.Dousa), QList<int>{1});
    QVERIFY(ModeControls(w) == ModeControls::quick());

    w.Dousa->Item(1)->trigger();  // again: warned again, still quick
    QCOMPARE(win.messages.shown.size(), 2);
    QCOMPARE(checkedItems(w.Dousa), QList<int>{1});
    QVERIFY(ModeControls(w) == ModeControls::quick());

    w.Dousa->Item(0)->trigger();
    // The count is still 2: going back to standard gives no warning.
    QCOMPARE(win.messages.shown.size(), 2);
    QVERIFY(!w.state.QuickMode);
    QCOMPARE(checkedItems(w.Dousa), QList<int>{0});
    QVERIFY(ModeControls(w) == ModeControls::standard());
  }

  void modeChoiceIsRefusedInViewMode_data() {
    QTest::addColumn<bool>("quick");  // the mode on when view mode started
    QTest::newRow("from standard") << false;
    QTest::newRow("from quick") << true;
  }

  void modeChoiceIsRefusedInViewMode() {
    QFETCH(bool, quick);
    Window win;
    auto &w = win.w;
    // Quick mode has to be chosen before view mode is set, since the menu would refuse it
    // afterwards. Its warning is then cleared, so that the single message counted below is the
    // refusal.
    if (quick) w.Dousa->Item(1)->trigger();
    win.messages.clear();
    const ModeControls before(w);
    w.state.ViewMode = true;

    // Picks the mode that is not on: item 0 from quick, item 1 from standard. The refusal must
    // leave mark, state and controls as they were.
    w.Dousa->Item(quick ? 0 : 1)->trigger();
    QCOMPARE(win.messages.shown.size(), 1);
    QCOMPARE(win.messages.shown.first().text, QStringLiteral("画像表示モードでは変更できません"));
    QCOMPARE(win.messages.shown.first().icon, rb::MessageIcon::Warning);
    QCOMPARE(win.messages.shown.first().title, QStringLiteral("画像表示モード"));
    QCOMPARE(checkedItems(w.Dousa), QList<int>{quick ? 1 : 0});
    QCOMPARE(w.state.QuickMode, quick);
    QVERIFY(ModeControls(w) == before);
  }

  // ---- version dialog ----

  void versionDialogLooks() {
    Window win;
    rb::FrmHelp d(&win.w);
    d.Form_Load();
    QCOMPARE(d.windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(d.Label1->Caption(), QStringLiteral("ファイル名：　Renbanker　Ver.1.35"));
    QCOMPARE(d.palette().color(QPalette::Window), QColor(255, 192, 255));
    // A twip is 1/1440 inch, so at 96 dots per inch 15 of them make a pixel, and 3585 by 1830
    // comes to 239 by 122.
    QCOMPARE(d.size(), QSize(rb::Px(3585), rb::Px(1830)));
    QVERIFY(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(d.minimumSize() != d.maximumSize());  // resizable
    QVERIFY(!d.windowIcon().isNull());
    // A widget without an icon of its own reports its parent's, so the check for null alone would
    // also pass on the main window's icon.
    QVERIFY(d.windowIcon().cacheKey() != win.w.windowIcon().cacheKey());

    QCOMPARE(d.Label4->text().contains(QStringLiteral("2026")), true);
    for (rb::Label *l : {d.Label1, d.Label2, d.Label3, d.Label4, d.Label5}) {
      QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
      QVERIFY2(!l->text().contains(QLatin1Char('@')), qPrintable(l->text()));  // no invented address
      // Clipped text would hide part of the line.
      QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->text()));
    }
    // At their places; a face wider than the design's only widens them.
    const QList<QPair<rb::Label *, QRect>> places{{d.Label1, rb::TwRect(120, 120, 2775, 255)},
                                                  {d.Label2, rb::TwRect(120, 480, 1215, 255)},
                                                  {d.Label5, rb::TwRect(1920, 720, 1575, 255)},
                                                  {d.Label3, rb::TwRect(120, 960, 2895, 255)}};
    for (const auto &[label, place] : places) {
      QCOMPARE(label->pos(), place.topLeft());
      QCOMPARE(label->height(), place.height());
      QVERIFY(label->width() >= place.width());
      // QRect::right() is the last column inside the rectangle, so it has to be less than the
      // dialog's width for the label to fit.
      QVERIFY2(label->geometry().right() < d.width(), qPrintable(label->text()));
    }
    // Only the corner of this rectangle is used, hence the zero size. The width is held only by
    // the dialog's edge.
    QCOMPARE(d.Label4->pos(), rb::TwRect(1560, 480, 0, 0).topLeft());
    QVERIFY(d.Label4->geometry().right() < d.width());
    QCOMPARE(d.Command1->geometry(), rb::TwRect(1080, 1320, 1215, 375));
    QCOMPARE(d.Command1->text(), QStringLiteral("OK"));
    // A button in a QDialog is autoDefault unless told otherwise, and Enter could then press it
    // from elsewhere in the dialog. Both flags have to be off.
    QVERIFY(!d.Command1->isDefault());
    QVERIFY(!d.Command1->autoDefault());
    for (QWidget *child : d.findChildren<QWidget *>())
      if (child != d.Command1) QCOMPARE(child->focusPolicy(), Qt::NoFocus);

    // Enlarging leaves everything where it was.
    QList<QRect> before;
    // Taken before the dialog is first shown, so a layout that moved the children on showing would
    // be noticed as well as one that followed the resize.
    for (QWidget *child : d.findChildren<QWidget *>()) before << child->geometry();
    d.show();
    d.resize(d.width() * 2, d.height() * 2);
    QList<QRect> after;
    for (QWidget *child : d.findChildren<QWidget *>()) after << child->geometry();
    QCOMPARE(after, before);
  }

  // Through the menu: modal, centred over wherever the main window is now, closed by OK
  // or the close box, not by Esc; each opening a fresh dialog.
  void versionDialogFromTheMenu_data() {
    QTest::addColumn<QPoint>("mainAt");
    QTest::addColumn<bool>("byOk");
    QTest::newRow("moved to the top left, OK") << QPoint(10, 20) << true;
    QTest::newRow("moved elsewhere, close box") << QPoint(300, 170) << false;
  }

  void versionDialogFromTheMenu() {
    QFETCH(QPoint, mainAt);
    QFETCH(bool, byOk);
    Window win;
    auto &w = win.w;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.move(mainAt);
    // A window manager may carry out the move later, so the position is waited for. Without that,
    // the dialog could be centred over the old place.
    QTRY_COMPARE(w.frameGeometry().topLeft(), mainAt);

    SeenDialog seen;
    QPointer<rb::FrmHelp> dialog;
    // Set up before the menu is triggered, because trigger() does not return while the dialog is
    // up. The timer fires inside the dialog's own event loop, and the locals captured by reference
    // are still alive then.
    QTimer::singleShot(0, &w, [&] {
      dialog = qobject_cast<rb::FrmHelp *>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen.seen = true;
      seen.modal = dialog->isModal();
      seen.frame = dialog->frameGeometry();
      seen.mainFrame = w.frameGeometry();
      QTest::keyClick(dialog, Qt::Key_Escape);
      seen.survivedEscape = dialog->isVisible();
      if (byOk)
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
      else
        dialog->close();
      if (dialog && dialog->isVisible()) dialog->done(0);  // never leave the test hanging
    });
    w.mnuVersion->trigger();  // returns once the dialog is gone

    QVERIFY(seen.seen);
    QVERIFY(seen.modal);
    QVERIFY(seen.survivedEscape);
    QCOMPARE(seen.mainFrame.topLeft(), mainAt);
    // Centred in twips, single precision: within a pixel of the exact middle.
    const QPointF mainMiddle = QRectF(seen.mainFrame).center(), ownMiddle = QRectF(seen.frame).center();
    // The centres are taken as QPointF because QRect::center() rounds to whole pixels, which would
    // use up part of the one pixel allowed.
    QVERIFY2(qAbs(mainMiddle.x() - ownMiddle.x()) <= 1 && qAbs(mainMiddle.y() - ownMiddle.y()) <= 1,
             qPrintable(QStringLiteral("main %1,%2 dialog %3,%4")
                            .arg(mainMiddle.x())
                            .arg(mainMiddle.y())
                            .arg(ownMiddle.x())
                            .arg(ownMiddle.y())));
    // The QPointer turns null only when the dialog object is destroyed; one that was merely hidden
    // would still be found here.
    QVERIFY(!dialog);  // unloaded, not only hidden
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(win.messages.shown.isEmpty());
  }
};

RBTEST_MAIN(TestMenus)
#include "test_menus.moc"
