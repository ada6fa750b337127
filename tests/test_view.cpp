// View mode through the real main window: the switch in both directions, the display of
// File3's entry with its labels, next and previous, pictures that cannot be shown, and
// the zoom window with its sizes, scroll ranges, toggle and closing.
#include "MainWindowFixture.h"
#include "PictureFiles.h"
#include "toolkit/Failure.h"
#include "toolkit/IndexPointModule.h"

#include <QAction>

using rb::IndexPointModule::IndexPoint;
using rbtest::near;
using rbtest::TestDir;

namespace {

// One colour per picture, far apart, so the picture on the screen is known by its pixels.
const QList<QColor> Colours = {QColor(255, 0, 0),     QColor(0, 200, 0),   QColor(0, 0, 255),
                               QColor(255, 255, 0),   QColor(255, 0, 255), QColor(0, 255, 255),
                               QColor(255, 255, 255), QColor(128, 64, 0),  QColor(0, 0, 0),
                               QColor(128, 128, 255)};

QString nameOf(int i) { return QStringLiteral("p%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')); }

// p01.jpg .. : picture i is Colours[i] over a grey lower half.
void makePictures(const TestDir &dir, int n) {
  for (int i = 0; i < n; ++i)
    rbtest::writeBytes(
        dir.file(nameOf(i)),
        rbtest::encodePicture(rbtest::twoTone(64, 48, Colours[i % Colours.size()], Qt::gray), "jpeg"));
}

struct Window : rbtest::LoadedWindow {
  void click(QWidget *button) {
    QVERIFY2(button->isVisible(), "only a shown button can be pressed");
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void viewMode() { click(w.CmdViewMode); }
  void next() { click(w.CmdNext); }
  void previous() { click(w.CmdPrevious); }
  void pickInFile2(int i) { QTest::mouseClick(w.File2, Qt::LeftButton, {}, w.File2->ItemRect(i).center()); }
  void doubleClickPicture() { QTest::mouseDClick(w.Image1, Qt::LeftButton, {}, w.Image1->rect().center()); }

  // The colour Image1 shows in the upper half.
  QRgb shownColour() {
    const QImage shown = w.Image1->grab().toImage();
    return shown.pixel(shown.width() / 2, shown.height() / 4);
  }
  QString position() const {
    return w.LblFileCount->Caption() + w.LblNaname->Caption() + w.LblFileSousu->Caption();
  }
  rb::view::FrmKakudai *zoom() { return w.View().ZoomWindow(); }
};

// The controls the switch touches, each with whether it is shown, one per line.
QString shownControls(const rb::MainFormRenbanker &w) {
  const QList<std::pair<const char *, const QWidget *>> controls = {{"FrameView", w.FrameView},
                                                                    {"CmdNext", w.CmdNext},
                                                                    {"CmdPrevious", w.CmdPrevious},
                                                                    {"CmdDeleatView", w.CmdDeleatView},
                                                                    {"File3", w.File3},
                                                                    {"Image1", w.Image1},
                                                                    {"File1", w.File1},
                                                                    {"File2", w.File2},
                                                                    {"Label7", w.Label7},
                                                                    {"Label8", w.Label8},
                                                                    {"LblCopy", w.LblCopy},
                                                                    {"LblIdou", w.LblIdou},
                                                                    {"CmdAllFile", w.CmdAllFile},
                                                                    {"CmdRename", w.CmdRename},
                                                                    {"CmdDeleat", w.CmdDeleat},
                                                                    {"CmdCopy", w.CmdCopy},
                                                                    {"CmdMove", w.CmdMove},
                                                                    {"CmdQuiqCopy", w.CmdQuiqCopy},
                                                                    {"CmdQuiqMove", w.CmdQuiqMove},
                                                                    {"LabelFileSize2", w.LabelFileSize2},
                                                                    {"LabelFileSize", w.LabelFileSize},
                                                                    {"LblNaname", w.LblNaname},
                                                                    {"LblFileCount", w.LblFileCount},
                                                                    {"LblFileSousu", w.LblFileSousu}};
  QStringList lines;
  for (const auto &[name, control] : controls)
    lines << QLatin1String(name) +
                 (control->isVisibleTo(&w) ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
  return lines.join(QLatin1Char('\n'));
}

// The same lines with exactly the named controls shown.
QString withShown(const QString &lines, const QList<const char *> &shown) {
  QStringList out;
  for (const QString &line : lines.split(QLatin1Char('\n'))) {
    const QString name = line.section(QLatin1Char(' '), 0, 0);
    const bool on =
        std::any_of(shown.begin(), shown.end(), [&](const char *n) { return name == QLatin1String(n); });
    out << name + (on ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
  }
  return out.join(QLatin1Char('\n'));
}

}  // namespace

class TestView : public QObject {
  Q_OBJECT

 private slots:
  void init() { rbtest::ClearStoredFolders(); }

  // ---- the switch ----

  void switchBothWays_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("picked");  // clicked in File2 first, -1 none
    QTest::addColumn<bool>("quick");
    QTest::addColumn<QString>("position");  // shown on entering, "" none
    QTest::newRow("5 pictures, IndexPoint 0") << 5 << -1 << false << QStringLiteral("1/5");
    QTest::newRow("third entry clicked in File2") << 5 << 2 << false << QStringLiteral("3/5");
    QTest::newRow("quick mode") << 5 << 4 << true << QStringLiteral("5/5");
    QTest::newRow("empty folder") << 0 << -1 << false << QString();
    QTest::newRow("empty folder, quick mode") << 0 << -1 << true << QString();
  }

  void switchBothWays() {
    QFETCH(int, files);
    QFETCH(int, picked);
    QFETCH(bool, quick);
    QFETCH(QString, position);
    TestDir dir;
    makePictures(dir, files);
    Window win;
    auto &w = win.w;
    w.Dir2->setPath(dir.path());
    if (quick) w.Dousa->Item(1)->trigger();
    if (picked >= 0) win.pickInFile2(picked);
    win.messages.clear();

    win.viewMode();
    QVERIFY(w.state.ViewMode);
    QCOMPARE(w.CmdViewMode->Caption(), QStringLiteral("ﾌｧｲﾙ表示"));
    QList<const char *> on = {"FrameView", "CmdNext", "CmdPrevious", "CmdDeleatView", "File3", "Image1"};
    if (!position.isEmpty())
      on << QList<const char *>{"LabelFileSize", "LblNaname", "LblFileCount", "LblFileSousu"};
    const QString entered = shownControls(w);
    QCOMPARE(entered, withShown(entered, on));
    if (position.isEmpty()) {
      QCOMPARE(w.File3->ListIndex(), -1);
      QVERIFY(w.Image1->Picture().isNull());
    } else {
      QCOMPARE(win.position(), position);
      const int shown = position.section(QLatin1Char('/'), 0, 0).toInt() - 1;
      QCOMPARE(w.File3->ListIndex(), shown);
      QCOMPARE(IndexPoint, shown);
      QVERIFY(near(win.shownColour(), Colours[shown]));
      QCOMPARE(w.state.ViewPath, dir.path());
    }

    win.viewMode();
    QVERIFY(!w.state.ViewMode);
    QCOMPARE(w.CmdViewMode->Caption(), QStringLiteral("画像表示"));
    QList<const char *> back = {"File1",   "File2",      "Label7",    "Label8",   "LblCopy",
                                "LblIdou", "CmdAllFile", "CmdRename", "CmdDeleat"};
    back << (quick ? QList<const char *>{"CmdQuiqCopy", "CmdQuiqMove"}
                   : QList<const char *>{"CmdCopy", "CmdMove"});
    if (files > 0) back << "LabelFileSize2";  // the size display of the selection
    const QString left = shownControls(w);
    QCOMPARE(left, withShown(left, back));
    if (files > 0) {
      const int shown = position.section(QLatin1Char('/'), 0, 0).toInt() - 1;
      QVERIFY(w.File2->Selected(shown));
      QCOMPARE(w.LabelFileSize2->Caption(),
               QStringLiteral("%1KB").arg(QFileInfo(dir.file(nameOf(shown))).size() / 1024));
    }
    QVERIFY2(win.messages.shown.isEmpty(), qPrintable(win.messages.texts().join(QLatin1Char('\n'))));
  }

  // The list has become shorter since IndexPoint was taken: the switch is refused half
  // done, with ViewMode already on.
  void indexPointPastTheEnd() {
    TestDir dir;
    makePictures(dir, 5);
    Window win;
    auto &w = win.w;
    w.Dir2->setPath(dir.path());
    win.pickInFile2(4);
    for (int i : {3, 4}) QVERIFY(QFile::remove(dir.file(nameOf(i))));
    win.messages.clear();
    win.viewMode();
    QCOMPARE(win.messages.shown.size(), 1);
    QCOMPARE(win.messages.shown.first().title, QStringLiteral("Error"));
    QVERIFY(w.state.ViewMode);
    QVERIFY(w.FrameView->isVisibleTo(&w));
    QVERIFY(!w.File3->isVisibleTo(&w));
    QVERIFY(!w.Image1->isVisibleTo(&w));
    QCOMPARE(w.CmdViewMode->Caption(), QStringLiteral("画像表示"));
  }

  // Leaving after browsing selects the entry last shown in File2.
  void leavingSelectsTheLastShown() {
    TestDir dir;
    makePictures(dir, 9);
    Window win;
    auto &w = win.w;
    w.Dir2->setPath(dir.path());
    win.viewMode();
    for (int i = 0; i < 6; ++i) win.next();
    QCOMPARE(win.position(), QStringLiteral("7/9"));
    win.viewMode();
    QCOMPARE(w.File2->ListIndex(), 6);
    for (int i = 0; i < 9; ++i) QCOMPARE(w.File2->Selected(i), i == 6);
  }

  // ---- next and previous ----

  void navigation_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("start");  // File3's entry before the steps, -1 none
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("position");
    QTest::newRow("next") << 5 << 0 << "n"
                          << "2/5";
    QTest::newRow("next on the last wraps to the first") << 5 << 4 << "n"
                                                         << "1/5";
    QTest::newRow("previous on the first wraps to the last") << 5 << 0 << "p"
                                                             << "5/5";
    QTest::newRow("all the way round") << 5 << 2 << "nnnnn"
                                       << "3/5";
    QTest::newRow("back and forth, wrapping backwards") << 5 << 2 << "ppnpp"
                                                        << "5/5";
    QTest::newRow("single entry, next") << 1 << 0 << "n"
                                        << "1/1";
    QTest::newRow("single entry, previous") << 1 << 0 << "p"
                                            << "1/1";
    QTest::newRow("nothing selected, next") << 5 << -1 << "n"
                                            << "1/5";
    QTest::newRow("nothing selected, previous") << 5 << -1 << "p"
                                                << "5/5";
  }

  void navigation() {
    QFETCH(int, files);
    QFETCH(int, start);
    QFETCH(QString, steps);
    QFETCH(QString, position);
    TestDir dir;
    makePictures(dir, files);
    Window win;
    auto &w = win.w;
    w.Dir2->setPath(dir.path());
    win.viewMode();
    if (start >= 0)
      w.File3->setListIndex(start);
    else
      w.Dir2->Refresh(), w.File3->Refresh();  // listed again: nothing selected
    for (QChar s : steps) s == QLatin1Char('n') ? win.next() : win.previous();
    QCOMPARE(win.position(), position);
    const int shown = position.section(QLatin1Char('/'), 0, 0).toInt() - 1;
    QCOMPARE(w.File3->ListIndex(), shown);
    QCOMPARE(IndexPoint, shown);
    QCOMPARE(w.state.LastListCount, files);
    QVERIFY(near(win.shownColour(), Colours[shown]));
    QVERIFY2(win.messages.shown.isEmpty(), qPrintable(win.messages.texts().join(QLatin1Char('\n'))));
  }

  // Both next and previous on an empty list say so, and change nothing else.
  void emptyList_data() {
    QTest::addColumn<bool>("forward");
    QTest::newRow("next") << true;
    QTest::newRow("previous") << false;
  }

  void emptyList() {
    QFETCH(bool, forward);
    TestDir dir;
    Window win;
    auto &w = win.w;
    w.Dir2->setPath(dir.path());
    win.viewMode();
    w.state.LastListCount = 7;
    forward ? win.next() : win.previous();
    QCOMPARE(win.messages.shown.size(), 1);
    QCOMPARE(win.messages.shown.first().text, QStringLiteral("ファイルがありません！"));
    QCOMPARE(win.messages.shown.first().icon, rb::MessageIcon::None);
    QCOMPARE(win.messages.shown.first().title, QString());  // the program's title
    QCOMPARE(w.state.LastListCount, 0);
    QCOMPARE(w.File3->ListIndex(), -1);
    QVERIFY(!w.LblFileSousu->isVisibleTo(&w));
    QCOMPARE(w.LblFileSousu->Caption(), QString());
  }

  // The size label shows the shown file's size; a folder change hides the labels and
  // keeps the old picture until an entry of the new folder is shown.
  void sizeAndFolderChange() {
    TestDir dir, other;
    makePictures(dir, 2);
    makePictures(other, 3);
    rbtest::writeBytes(dir.file(nameOf(1)), rbtest::encodePicture(rbtest::photoLike(700, 500), "jpeg", 95));
    Window win;
    auto &w = win.w;
    w.Dir2->setPath(dir.path());
    win.viewMode();
    win.next();
    QCOMPARE(w.LabelFileSize->Caption(),
             QStringLiteral("%1KB").arg(QFileInfo(dir.file(nameOf(1))).size() / 1024));
    const QRgb before = win.shownColour();
    w.Dir2->setPath(other.path());
    for (QWidget *l : {static_cast<QWidget *>(w.LabelFileSize), static_cast<QWidget *>(w.LblNaname),
                       static_cast<QWidget *>(w.LblFileCount), static_cast<QWidget *>(w.LblFileSousu)})
      QVERIFY(!l->isVisibleTo(&w));
    QCOMPARE(IndexPoint, 0);
    QCOMPARE(win.shownColour(), before);
    win.next();
    QCOMPARE(win.position(), QStringLiteral("1/3"));
    QCOMPARE(w.state.ViewPath, other.path());
    QVERIFY(near(win.shownColour(), Colours[0]));
  }

  // ---- pictures that cannot be shown ----

  // A text file under the " txt" choice, and a damaged JPEG: the labels show the new
  // position and size, the previous picture stays, and so does IndexPoint.
  void pictureThatCannotBeLoaded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("extension");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a text file") << QStringLiteral("b.txt") << QByteArray(3000, 'x') << 4
                                 << QStringLiteral("画像ファイルではないか、対応していない形式です");
    QTest::newRow("a damaged JPEG") << QStringLiteral("b.jpg")
                                    << rbtest::encodePicture(rbtest::photoLike(64, 64), "jpeg").left(120) << 0
                                    << QStringLiteral("画像");
  }

  void pictureThatCannotBeLoaded() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, extension);
    QFETCH(QString, cause);
    TestDir dir;
    const QString good =
        name.endsWith(QLatin1String(".txt")) ? QStringLiteral("a.txt") : QStringLiteral("a.jpg");
    rbtest::writeBytes(dir.file(good),
                       rbtest::encodePicture(rbtest::twoTone(64, 48, Colours[0], Qt::gray), "jpeg"));
    rbtest::writeBytes(dir.file(name), content);
    Window win;
    auto &w = win.w;
    w.Kaku->Item(extension)->trigger();
    w.Dir2->setPath(dir.path());
    win.viewMode();
    QCOMPARE(win.position(), QStringLiteral("1/2"));
    QVERIFY(win.messages.shown.isEmpty());
    win.next();
    QCOMPARE(win.messages.shown.size(), 1);
    const auto &report = win.messages.shown.first();
    QCOMPARE(report.title, QStringLiteral("Error"));
    QVERIFY2(
        report.text.startsWith(QStringLiteral("ファイル「%1」の画像を読み込めません：").arg(dir.file(name))),
        qPrintable(report.text));
    QVERIFY2(report.text.contains(cause), qPrintable(report.text));
    QCOMPARE(win.position(), QStringLiteral("2/2"));
    QCOMPARE(w.LabelFileSize->Caption(), QStringLiteral("%1KB").arg(content.size() / 1024));
    QVERIFY(near(win.shownColour(), Colours[0]));
    QCOMPARE(IndexPoint, 0);
  }

  // A file deleted by another program since the list was read: reported when its size is
  // taken, the position already shown.
  void fileThatVanished() {
    TestDir dir;
    makePictures(dir, 3);
    Window win;
    auto &w = win.w;
    w.Dir2->setPath(dir.path());
    win.viewMode();
    const QString sizeBefore = w.LabelFileSize->Caption();
    QVERIFY(QFile::remove(dir.file(nameOf(1))));
    win.next();
    QCOMPARE(win.messages.shown.size(), 1);
    QCOMPARE(win.messages.shown.first().title, QStringLiteral("Error"));
    QVERIFY2(win.messages.shown.first().text.contains(dir.file(nameOf(1))),
             qPrintable(win.messages.texts()[0]));
    QVERIFY(win.messages.shown.first().text.contains(QStringLiteral("見つかりません")));
    QCOMPARE(win.position(), QStringLiteral("2/3"));
    QCOMPARE(w.LabelFileSize->Caption(), sizeBefore);
    QVERIFY(near(win.shownColour(), Colours[0]));
    QCOMPARE(IndexPoint, 0);
    win.next();  // and the program goes on
    QCOMPARE(win.position(), QStringLiteral("3/3"));
    QVERIFY(near(win.shownColour(), Colours[2]));
  }

  // A portrait photo stored on its side with EXIF orientation 6 is shown upright: the
  // top of the stored picture is on the right.
  void portraitShownUpright() {
    TestDir dir;
    const QByteArray jpeg =
        rbtest::encodePicture(rbtest::twoTone(300, 200, QColor(255, 0, 0), QColor(0, 0, 255)), "jpeg");
    rbtest::writeBytes(dir.file(QStringLiteral("portrait.jpg")), rbtest::withExifOrientation(jpeg, 6));
    Window win;
    auto &w = win.w;
    w.Dir2->setPath(dir.path());
    win.viewMode();
    QCOMPARE(w.Image1->Picture().Size(), QSize(200, 300));
    const QImage shown = w.Image1->grab().toImage();
    QVERIFY(near(shown.pixel(shown.width() * 3 / 4, shown.height() / 2), QColor(255, 0, 0)));
    QVERIFY(near(shown.pixel(shown.width() / 4, shown.height() / 2), QColor(0, 0, 255)));
    QVERIFY(near(shown.pixel(shown.width() * 3 / 4, 4), QColor(255, 0, 0)));
    QVERIFY(near(shown.pixel(shown.width() / 4, shown.height() - 5), QColor(0, 0, 255)));
  }

  // Stepping reads the next picture ahead in the direction of travel.
  void readsAheadInTheDirectionOfTravel() {
    TestDir dir;
    makePictures(dir, 6);
    Window win;
    auto &w = win.w;
    w.Dir2->setPath(dir.path());
    win.viewMode();
    rb::view::PictureCache &cache = w.View().Pictures();
    cache.WaitForReadAhead();
    win.next();  // 2/6, read ahead: 3
    cache.WaitForReadAhead();
    const int reads = cache.counts().reads;
    win.next();
    QCOMPARE(cache.counts().reads, reads);
    cache.WaitForReadAhead();
    win.previous();  // back to 2: cached; reads 1 ahead
    win.previous();
    QCOMPARE(win.position(), QStringLiteral("1/6"));
    cache.WaitForReadAhead();
    win.previous();  // wraps to 6, read ahead while 1 was shown
    QCOMPARE(win.position(), QStringLiteral("6/6"));
    QCOMPARE(cache.counts().reads, reads);
    QVERIFY(near(win.shownColour(), Colours[5]));
  }
};

RBTEST_MAIN(TestView)
#include "test_view.moc"
