// View mode through the real main window: the switch in both directions, the display of
// File3's entry with its labels, next and previous, pictures that cannot be shown, and
// the zoom window with its sizes, scroll ranges, toggle and closing.
#include "MainWindowFixture.h"
#include "PictureFiles.h"
#include "PlatformLayer.h"
#include "ShownWindows.h"
#include "TrashCli.h"
#include "toolkit/Failure.h"

#include <QAction>
#include <QPointer>
#include <QScrollBar>

#include <fcntl.h>
#include <unistd.h>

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

  QString position() const {
    return w.LblFileCount->Caption() + w.LblNaname->Caption() + w.LblFileSousu->Caption();
  }
  rb::view::FrmKakudai *zoom() { return w.View().ZoomWindow(); }
};

// Pictures p01.jpg .. in a folder, shown in view mode.
struct InView {
  TestDir dir;
  Window win;
  explicit InView(int files) {
    makePictures(dir, files);
    win.w.SetRightFolder(dir.path());
    win.viewMode();
  }
};

// A picture of its own in a folder, shown in view mode, its zoom window opened.
struct Zoomed {
  TestDir dir;
  Window win;
  explicit Zoomed(const QByteArray &file) {
    rbtest::writeBytes(dir.file(QStringLiteral("z.jpg")), file);
    win.w.SetRightFolder(dir.path());
    win.viewMode();
    win.doubleClickPicture();
  }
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

// White, with lines one pixel wide: rows 120 (red) and 370 (green), columns 37 (blue)
// and 337 (magenta). Compresses to a few kilobytes, losslessly.
QImage lines(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int x = 0; x < width; ++x)
    image.setPixel(x, 120, qRgb(255, 0, 0)), image.setPixel(x, 370, qRgb(0, 255, 0));
  for (int y = 0; y < height; ++y)
    image.setPixel(37, y, qRgb(0, 0, 255)), image.setPixel(337, y, qRgb(255, 0, 255));
  return image;
}

// A JPEG of exactly `bytes` bytes: decoders stop at its end marker, the rest is padding.
QByteArray jpegOfLength(qint64 bytes) {
  QByteArray jpeg = rbtest::encodePicture(rbtest::twoTone(64, 48, Colours[0], Qt::gray), "jpeg");
  if (jpeg.size() > bytes) qFatal("jpegOfLength: too small a length");
  return jpeg + QByteArray(bytes - jpeg.size(), '\0');
}

// A scroll bar as the zoom window fits it.
struct Bar {
  bool shown;
  int max, small, large;
  bool operator==(const Bar &) const = default;
};
Bar barOf(const rb::ScrollBar *bar) {
  return {bar->isVisibleTo(bar->window()), bar->Max(), bar->SmallChange(), bar->LargeChange()};
}
char *toString(const Bar &b) {
  return qstrdup(qPrintable(QStringLiteral("%1 max %2 small %3 large %4")
                                .arg(b.shown ? QStringLiteral("shown") : QStringLiteral("hidden"))
                                .arg(b.max)
                                .arg(b.small)
                                .arg(b.large)));
}
}  // namespace

Q_DECLARE_METATYPE(Bar)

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
    w.SetRightFolder(dir.path());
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
      QCOMPARE(w.Files3.ListIndex(), -1);
      QVERIFY(w.Image1->Picture().isNull());
    } else {
      QCOMPARE(win.position(), position);
      const int shown = position.section(QLatin1Char('/'), 0, 0).toInt() - 1;
      QCOMPARE(w.Files3.ListIndex(), shown);
      QCOMPARE(w.state.IndexPoint, shown);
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
      QVERIFY(w.Files2.Selected(shown));
      QCOMPARE(w.LabelFileSize2->Caption(),
               QStringLiteral("%1KB").arg(QFileInfo(dir.file(nameOf(shown))).size() / 1024));
    }
    QVERIFY2(win.messages.shown.isEmpty(), qPrintable(win.messages.texts().join(QLatin1Char('\n'))));
  }

  // The view row lies over the numbering row: on the screen nothing of the row's text
  // boxes may show through it.
  void viewRowHidesTheNumberingRow() {
    InView v(3);
    auto &w = v.win.w;
    w.TextKaishibangou->setText(QStringLiteral("88888"));
    const QImage screen = w.grab().toImage();
    const QRect box(w.TextKaishibangou->mapTo(&w, QPoint(0, 0)), w.TextKaishibangou->size());
    QVERIFY(w.FrameView->geometry().contains(w.TextKaishibangou->geometry()));
    const QRgb frame = w.FrameView->palette().color(QPalette::Window).rgb();
    int other = 0;
    for (int y = box.top() + 2; y < box.bottom() - 1; ++y)
      for (int x = box.left() + 2; x < box.right() - 1; ++x)
        if (screen.pixel(x, y) != frame) ++other;
    // The frame's own labels may reach into the box's place; a text box would fill it.
    QVERIFY2(other < box.width() * box.height() / 4, qPrintable(QString::number(other)));
  }

  // The list has become shorter since IndexPoint was taken: the switch is refused half
  // done, with ViewMode already on.
  void indexPointPastTheEnd() {
    TestDir dir;
    makePictures(dir, 5);
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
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
    InView view(9);
    auto &[dir, win] = view;
    auto &w = win.w;
    for (int i = 0; i < 6; ++i) win.next();
    QCOMPARE(win.position(), QStringLiteral("7/9"));
    win.viewMode();
    QCOMPARE(w.Files2.ListIndex(), 6);
    for (int i = 0; i < 9; ++i) QCOMPARE(w.Files2.Selected(i), i == 6);
  }

  // ---- next and previous ----

  void navigation_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("start");  // File3's entry before the steps, -1 none
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("position");
    auto row = [](const char *name, int files, int start, const char *steps, const char *position) {
      QTest::newRow(name) << files << start << QString::fromLatin1(steps) << QString::fromLatin1(position);
    };
    row("next", 5, 0, "n", "2/5");
    row("next on the last wraps to the first", 5, 4, "n", "1/5");
    row("previous on the first wraps to the last", 5, 0, "p", "5/5");
    row("all the way round", 5, 2, "nnnnn", "3/5");
    row("back and forth, wrapping backwards", 5, 2, "ppnpp", "5/5");
    row("single entry, next", 1, 0, "n", "1/1");
    row("single entry, previous", 1, 0, "p", "1/1");
    row("nothing selected, next", 5, -1, "n", "1/5");
    row("nothing selected, previous", 5, -1, "p", "5/5");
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
    w.SetRightFolder(dir.path());
    win.viewMode();
    if (start >= 0)
      w.Files3.setListIndex(start);
    else
      w.Files3.Refresh();  // listed again: nothing selected
    for (QChar s : steps) s == QLatin1Char('n') ? win.next() : win.previous();
    QCOMPARE(win.position(), position);
    const int shown = position.section(QLatin1Char('/'), 0, 0).toInt() - 1;
    QCOMPARE(w.Files3.ListIndex(), shown);
    QCOMPARE(w.state.IndexPoint, shown);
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
    w.SetRightFolder(dir.path());
    win.viewMode();
    w.state.LastListCount = 7;
    forward ? win.next() : win.previous();
    QCOMPARE(win.messages.shown.size(), 1);
    QCOMPARE(win.messages.shown.first().text, QStringLiteral("ファイルがありません！"));
    QCOMPARE(win.messages.shown.first().icon, rb::MessageIcon::None);
    QCOMPARE(win.messages.shown.first().title, QString());  // the program's title
    QCOMPARE(w.state.LastListCount, 0);
    QCOMPARE(w.Files3.ListIndex(), -1);
    QVERIFY(!w.LblFileSousu->isVisibleTo(&w));
    QCOMPARE(w.LblFileSousu->Caption(), QString());
  }

  // With no entry shown (an empty folder, or a folder change that left the old picture
  // on the screen) there is nothing to enlarge: the double-click and its key open nothing
  // and say nothing.
  void nothingShownNothingToZoom_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("afterFolderChange");
    QTest::newRow("double-click, empty folder") << false << false;
    QTest::newRow("Return, empty folder") << true << false;
    QTest::newRow("double-click, folder changed") << false << true;
    QTest::newRow("Return, folder changed") << true << true;
  }

  void nothingShownNothingToZoom() {
    QFETCH(bool, byKey);
    QFETCH(bool, afterFolderChange);
    TestDir shown, empty;
    makePictures(shown, 2);
    Window win;
    auto &w = win.w;
    w.SetRightFolder(afterFolderChange ? shown.path() : empty.path());
    win.viewMode();
    if (afterFolderChange) w.SetRightFolder(empty.path());
    QCOMPARE(w.Files3.ListIndex(), -1);
    if (byKey)
      QTest::keyClick(w.File3, Qt::Key_Return);
    else
      win.doubleClickPicture();
    QVERIFY(!win.zoom());
    QVERIFY2(win.messages.shown.isEmpty(), qPrintable(win.messages.texts().join(QLatin1Char('\n'))));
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
    w.SetRightFolder(dir.path());
    win.viewMode();
    win.next();
    QCOMPARE(w.LabelFileSize->Caption(),
             QStringLiteral("%1KB").arg(QFileInfo(dir.file(nameOf(1))).size() / 1024));
    const QRgb before = win.shownColour();
    w.SetRightFolder(other.path());
    for (QWidget *l : {static_cast<QWidget *>(w.LabelFileSize), static_cast<QWidget *>(w.LblNaname),
                       static_cast<QWidget *>(w.LblFileCount), static_cast<QWidget *>(w.LblFileSousu)})
      QVERIFY(!l->isVisibleTo(&w));
    QCOMPARE(w.state.IndexPoint, 0);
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
    w.SetRightFolder(dir.path());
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
    QCOMPARE(w.state.IndexPoint, 0);
  }

  // A file deleted by another program since the list was read: reported when its size is
  // taken, the position already shown.
  void fileThatVanished() {
    InView view(3);
    auto &[dir, win] = view;
    auto &w = win.w;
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
    QCOMPARE(w.state.IndexPoint, 0);
    win.next();  // and the program goes on
    QCOMPARE(win.position(), QStringLiteral("3/3"));
    QVERIFY(near(win.shownColour(), Colours[2]));
  }

  // A name that is not valid UTF-8 (an old camera's Shift_JIS "写真.jpg"): shown by its
  // bytes, its size and its picture, and opened in the zoom window.
  void nameThatIsNotText() {
    RBTEST_NEEDS_UNDECODABLE_NAMES();
    TestDir dir;
    const QByteArray native = QFile::encodeName(dir.path()) + "/\x8e\xca\x90\x5e.jpg";
    const QByteArray jpeg = rbtest::encodePicture(rbtest::twoTone(64, 48, Colours[4], Qt::gray), "jpeg");
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, jpeg.constData(), size_t(jpeg.size())), ssize_t(jpeg.size()));
    ::close(fd);
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.viewMode();
    QVERIFY2(win.messages.shown.isEmpty(), qPrintable(win.messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(win.position(), QStringLiteral("1/1"));
    QCOMPARE(w.LabelFileSize->Caption(), QStringLiteral("%1KB").arg(jpeg.size() / 1024));
    QVERIFY(near(win.shownColour(), Colours[4]));
    win.doubleClickPicture();
    QVERIFY(win.zoom());
    QVERIFY(win.messages.shown.isEmpty());
    ::unlink(native.constData());  // the temporary folder cannot name it to remove it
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
    w.SetRightFolder(dir.path());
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
    InView view(6);
    auto &[dir, win] = view;
    auto &w = win.w;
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

  // ---- delete of the shown entry ----

  // Through the program's file operation with its trash question, checked with the
  // desktop's trash tools.
  void deleteShown_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("shown");      // entry shown before the delete
    QTest::addColumn<bool>("yes");       // the answer to the trash question
    QTest::addColumn<QString>("after");  // position shown after it
    QTest::addColumn<int>("colour");     // of the picture shown after it
    QTest::newRow("middle: 3 of 5 shows the former 4th") << 5 << 2 << true << "3/4" << 3;
    QTest::newRow("last: 5 of 5 shows the first") << 5 << 4 << true << "1/4" << 0;
    QTest::newRow("the only one: the screen stays") << 1 << 0 << true << "1/1" << 0;
    QTest::newRow("refused: the same one again") << 5 << 2 << false << "3/5" << 2;
  }

  void deleteShown() {
    QFETCH(int, files);
    QFETCH(int, shown);
    QFETCH(bool, yes);
    QFETCH(QString, after);
    QFETCH(int, colour);
    if (!rbtest::haveTrashCli()) QSKIP("trash-cli is not installed");
    InView view(files);
    auto &[dir, win] = view;
    auto &w = win.w;
    w.Files3.setListIndex(shown);
    win.messages.answerNext(QStringLiteral("trash"), yes ? rb::Captions::Yes : rb::Captions::No);
    win.click(w.CmdDeleatView);

    QCOMPARE(win.messages.shown.size(), 1);
    QVERIFY(win.messages.shown.first().question);
    QCOMPARE(win.messages.shown.first().text,
             QStringLiteral("「%1」をごみ箱に移動しますか？").arg(nameOf(shown)));
    QVERIFY(win.messages.faults().isEmpty());
    const QString gone = dir.file(nameOf(shown));
    QCOMPARE(QFile::exists(gone), !yes);
    QCOMPARE(rbtest::trashList(dir.path()), yes ? QStringList{gone} : QStringList{});
    QCOMPARE(w.Files3.ListCount(), yes ? files - 1 : files);
    QCOMPARE(w.state.LastListCount, w.Files3.ListCount());
    QCOMPARE(win.position(), after);
    QVERIFY(near(win.shownColour(), Colours[colour]));
    if (w.Files3.ListCount() == 0) {
      QCOMPARE(w.Files3.ListIndex(), -1);
    } else {
      QCOMPARE(w.state.IndexPoint, w.Files3.ListIndex());
      QCOMPARE(w.Files3.FileName(), nameOf(yes && shown < files - 1 ? shown + 1 : yes ? 0 : shown));
    }
    if (yes) QVERIFY(rbtest::trashRestore(dir.path()));  // and the desktop gives it back
    QVERIFY(QFile::exists(gone));
  }

  // Entries listed but none selected: the full name would be the folder itself, which
  // is never handed to the trash. Nothing is asked, nothing is deleted.
  void deleteWithNothingSelected() {
    InView view(3);
    auto &[dir, win] = view;
    auto &w = win.w;
    w.Files3.Refresh();
    QCOMPARE(w.Files3.ListIndex(), -1);
    const QString before = win.position();
    win.click(w.CmdDeleatView);
    QVERIFY2(win.messages.shown.isEmpty(), qPrintable(win.messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(dir.names().size(), 3);
    QVERIFY(QFileInfo(dir.path()).isDir());
    if (rbtest::haveTrashCli()) {
      QVERIFY(!rbtest::trashList(QFileInfo(dir.path()).path()).contains(dir.path()));
      QCOMPARE(rbtest::trashList(dir.path()), QStringList{});
    }
    QCOMPARE(win.position(), before);
    QCOMPARE(w.state.LastListCount, 3);
  }

  void deleteOnAnEmptyList() {
    InView view(0);
    auto &[dir, win] = view;
    win.click(win.w.CmdDeleatView);
    QCOMPARE(win.messages.texts(), QStringList{QStringLiteral("ファイルがありません！")});
    QCOMPARE(win.messages.shown.first().title, QString());
    QVERIFY(!win.messages.shown.first().question);
  }

  // ---- the zoom window ----

  void zoomPlaces() {
    Zoomed z(rbtest::encodePicture(rbtest::twoTone(64, 48, Colours[0], Qt::gray), "jpeg"));
    rb::view::FrmKakudai *k = z.win.zoom();
    QVERIFY(k);
    QVERIFY(k->isVisible());
    QVERIFY(k->isWindow());
    QVERIFY(!k->parentWidget());  // no owner: the main window stays usable beside it
    QTRY_COMPARE(k->frameGeometry().size(), QSize(533, 567));  // 8000 × 8500 twips with its frame
    QCOMPARE(k->geometry().topLeft(), QPoint(20, 31));         // the designed client place: no code moves it
    QCOMPARE(k->Picture1->geometry(), QRect(0, 0, 510, 500));
    QCOMPARE(k->VScroll1->geometry(), QRect(510, 0, 16, 500));
    QCOMPARE(k->HScroll1->geometry(), QRect(0, 500, 510, 16));
    QCOMPARE(k->CmdZoom->geometry(), QRect(399, 516, 63, 24));   // 398.5, 63.75 wide
    QCOMPARE(k->CmdClose->geometry(), QRect(462, 516, 64, 24));  // 462.25, ending at 526
    QCOMPARE(k->CmdZoom->Caption(), QStringLiteral("縮小"));
    QCOMPARE(k->CmdClose->Caption(), QStringLiteral("閉じる"));
    QVERIFY(!k->ImageKakudai->isVisibleTo(k));
    QCOMPARE(k->ImageKakudai->Picture().Shown().cacheKey(), z.win.w.Image1->Picture().Shown().cacheKey());
    // Resizing the window moves nothing.
    k->resize(300, 200);
    QCOMPARE(k->Picture1->geometry(), QRect(0, 0, 510, 500));
    QCOMPARE(k->CmdClose->geometry(), QRect(462, 516, 64, 24));
    QVERIFY(z.win.messages.shown.isEmpty());
  }

  void zoomSizes_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<Bar>("h");
    QTest::addColumn<Bar>("v");
    QTest::addColumn<QSize>("shrunk");
    QTest::addColumn<Bar>("shrunkH");
    QTest::addColumn<Bar>("shrunkV");
    const Bar hidden{false, 32767, 1, 1};  // as designed: a hidden bar's range is not touched
    QTest::newRow("400 x 300") << QSize(400, 300) << hidden << hidden << QSize(180, 135) << hidden << hidden;
    QTest::newRow("1200 x 900") << QSize(1200, 900) << Bar{true, 690, 7, 70} << Bar{true, 400, 5, 41}
                                << QSize(540, 405) << Bar{true, 30, 1, 4} << Bar{false, 400, 5, 41};
    QTest::newRow("510 wide") << QSize(510, 300) << hidden << hidden << QSize(230, 135) << hidden << hidden;
    QTest::newRow("511 wide") << QSize(511, 300) << Bar{true, 1, 1, 1} << hidden << QSize(230, 135)
                              << Bar{false, 1, 1, 1} << hidden;
    QTest::newRow("501 high") << QSize(300, 501) << hidden << Bar{true, 1, 1, 1} << QSize(135, 225) << hidden
                              << Bar{false, 1, 1, 1};
  }

  // Natural size, then "縮小" to 45 % with the caption "1 : 1", then back.
  void zoomSizes() {
    QFETCH(QSize, picture);
    QFETCH(Bar, h);
    QFETCH(Bar, v);
    QFETCH(QSize, shrunk);
    QFETCH(Bar, shrunkH);
    QFETCH(Bar, shrunkV);
    Zoomed z(rbtest::encodePicture(rbtest::twoTone(picture.width(), picture.height(), Colours[2], Qt::gray),
                                   "jpeg"));
    rb::view::FrmKakudai *k = z.win.zoom();
    QVERIFY2(k, qPrintable(z.win.messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(k->ImageKakudai->Width(), double(picture.width()));
    QCOMPARE(k->ImageKakudai->Height(), double(picture.height()));
    QCOMPARE(k->Picture2->size(), picture);
    QCOMPARE(k->Picture2->Canvas().size(), picture);
    auto painted = [&](QSize size) {
      const QImage canvas = k->Picture2->Canvas();
      QCOMPARE(canvas.size(), size);
      QVERIFY(near(canvas.pixel(size.width() / 2, size.height() / 4), Colours[2]));
      QVERIFY(near(canvas.pixel(size.width() - 2, size.height() - 2), Qt::gray));
    };
    painted(picture);
    QCOMPARE(barOf(k->HScroll1), h);
    QCOMPARE(barOf(k->VScroll1), v);

    QTest::mouseClick(k->CmdZoom, Qt::LeftButton);
    QCOMPARE(k->CmdZoom->Caption(), QStringLiteral("1 : 1"));
    QCOMPARE(k->Picture2->size(), shrunk);
    painted(shrunk);
    QCOMPARE(barOf(k->HScroll1), shrunkH);
    QCOMPARE(barOf(k->VScroll1), shrunkV);
    QCOMPARE(k->HScroll1->Value(), 0);
    QCOMPARE(k->VScroll1->Value(), 0);

    QTest::mouseClick(k->CmdZoom, Qt::LeftButton);
    QCOMPARE(k->CmdZoom->Caption(), QStringLiteral("縮小"));
    QCOMPARE(k->Picture2->size(), picture);
    QCOMPARE(barOf(k->HScroll1), h.shown ? h : shrunkH);
    QCOMPARE(barOf(k->VScroll1), v.shown ? v : shrunkV);
    QVERIFY(z.win.messages.shown.isEmpty());
  }

  void zoomLimit_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("opens");
    QTest::newRow("500 KB and 1023 bytes") << qint64(500 * 1024 + 1023) << true;
    QTest::newRow("501 KB") << qint64(501 * 1024) << false;
  }

  void zoomLimit() {
    QFETCH(qint64, bytes);
    QFETCH(bool, opens);
    Zoomed z(jpegOfLength(bytes));
    QCOMPARE(z.win.zoom() != nullptr, opens);
    if (opens) {
      QVERIFY(z.win.messages.shown.isEmpty());
      QVERIFY(z.win.zoom()->ImageKakudai->Picture().HasFull());
    } else {
      QCOMPARE(z.win.messages.texts(), QStringList{QStringLiteral("ファイルが大きすぎて拡大できません")});
      QCOMPARE(z.win.messages.shown.first().title, QString());  // the program's title
      QCOMPARE(z.win.messages.shown.first().icon, rb::MessageIcon::None);
    }
  }

  // Moving the bars moves the canvas by as many pixels: picture row 120 at the top.
  void scrollingMovesTheCanvas() {
    Zoomed z(rbtest::encodePicture(lines(1200, 900), "png"));
    rb::view::FrmKakudai *k = z.win.zoom();
    QVERIFY2(k, qPrintable(z.win.messages.texts().join(QLatin1Char('\n'))));
    k->VScroll1->bar()->setValue(120);  // as the user drags it
    QCOMPARE(k->VScroll1->Value(), 120);
    k->HScroll1->bar()->setValue(37);
    QCOMPARE(k->Picture2->pos(), QPoint(-37, -120));
    QWidget *viewport = k->Picture1->Inside();
    const QImage shown = viewport->grab().toImage();
    auto at = [&](int x, int y) { return QColor(shown.pixel(x, y)); };
    QCOMPARE(at(5, 0), QColor(255, 0, 0));  // picture row 120 is the viewport's first
    QCOMPARE(at(5, 1), QColor(Qt::white));
    QCOMPARE(at(0, 5), QColor(0, 0, 255));  // column 37 its first
    QCOMPARE(at(1, 5), QColor(Qt::white));
    QCOMPARE(at(300, 5), QColor(255, 0, 255));
    QCOMPARE(at(5, 250), QColor(0, 255, 0));
    // The viewport's inner corner is the canvas's; the border stays the viewport's.
    QCOMPARE(viewport->mapTo(k->Picture1, QPoint(0, 0)), QPoint(2, 2));
    // The zoom toggle scrolls back to the top left: the canvas follows its bars there.
    QTest::mouseClick(k->CmdZoom, Qt::LeftButton);
    QCOMPARE(k->HScroll1->Value(), 0);
    QCOMPARE(k->VScroll1->Value(), 0);
    QCOMPARE(k->Picture2->pos(), QPoint(0, 0));
  }

  // A second double-click: the same window, the natural size, the scroll position kept.
  void secondDoubleClick() {
    Zoomed z(rbtest::encodePicture(lines(1200, 900), "png"));
    rb::view::FrmKakudai *k = z.win.zoom();
    QVERIFY(k);
    QTest::mouseClick(k->CmdZoom, Qt::LeftButton);
    k->HScroll1->bar()->setValue(20);
    QCOMPARE(k->Picture2->pos(), QPoint(-20, 0));
    z.win.doubleClickPicture();
    QCOMPARE(z.win.zoom(), k);
    QCOMPARE(rbtest::ShownWindows<rb::view::FrmKakudai>().size(), 1);
    QCOMPARE(k->CmdZoom->Caption(), QStringLiteral("縮小"));
    QCOMPARE(k->Picture2->size(), QSize(1200, 900));
    QCOMPARE(k->HScroll1->Value(), 20);
    QCOMPARE(k->Picture2->pos(), QPoint(-20, 0));
    QCOMPARE(barOf(k->HScroll1), (Bar{true, 690, 7, 70}));
  }

  // Every way the zoom window goes: hidden before the main window shows the next file,
  // then unloaded, so the next opening starts afresh.
  void zoomCloses_data() {
    QTest::addColumn<QString>("how");
    for (const char *how : {"next", "previous", "click in File3", "leaving view mode", "its close button",
                            "its close box", "exit"})
      QTest::newRow(how) << QString::fromLatin1(how);
  }

  void zoomCloses() {
    QFETCH(QString, how);
    InView view(3);
    auto &[dir, win] = view;
    auto &w = win.w;
    win.doubleClickPicture();
    QPointer<rb::view::FrmKakudai> k = win.zoom();
    QVERIFY(k && k->isVisible());
    k->VScroll1->setMax(100);
    // What Image1 shows when the zoom window disappears.
    qint64 shownAtClose = -1;
    struct HideWatch : QObject {
      std::function<void()> onHide;
      bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Hide) onHide();
        return false;
      }
    } watch;
    watch.onHide = [&] { shownAtClose = w.Image1->Picture().Shown().cacheKey(); };
    k->installEventFilter(&watch);
    const qint64 before = w.Image1->Picture().Shown().cacheKey();

    if (how == QLatin1String("next")) win.next();
    if (how == QLatin1String("previous")) win.previous();
    if (how == QLatin1String("click in File3"))
      QTest::mouseClick(w.File3, Qt::LeftButton, {}, w.File3->ItemRect(1).center());
    if (how == QLatin1String("leaving view mode")) win.viewMode();
    if (how == QLatin1String("its close button")) QTest::mouseClick(k->CmdClose, Qt::LeftButton);
    if (how == QLatin1String("its close box")) k->close();
    if (how == QLatin1String("exit")) win.click(w.CmdSyuryou);

    QCOMPARE(shownAtClose, before);
    QVERIFY(!win.zoom());
    QTRY_VERIFY(!k);  // unloaded
    if (how == QLatin1String("exit") || how == QLatin1String("leaving view mode")) return;
    win.doubleClickPicture();
    QVERIFY(win.zoom());
    QCOMPARE(win.zoom()->VScroll1->Max(), 32767);  // a fresh window
  }

  // Nothing shown yet (the first entry could not be loaded): the window opens, empty,
  // and the report says why.
  void zoomWithNothingShown() {
    TestDir dir;
    dir.write(QStringLiteral("a.txt"), "not a picture");
    Window win;
    auto &w = win.w;
    w.Kaku->Item(4)->trigger();
    w.SetRightFolder(dir.path());
    win.viewMode();
    QCOMPARE(win.messages.shown.size(), 1);
    win.doubleClickPicture();
    QVERIFY(win.zoom() && win.zoom()->isVisible());
    QCOMPARE(win.messages.shown.size(), 2);
    QCOMPARE(win.messages.shown.last().title, QStringLiteral("Error"));
    QCOMPARE(win.messages.shown.last().text,
             QStringLiteral("ファイル「%1」を拡大できません：表示している画像がありません")
                 .arg(dir.file(QStringLiteral("a.txt"))));
    QTest::mouseClick(win.zoom()->CmdZoom, Qt::LeftButton);  // and the toggle does no harm
    QCOMPARE(win.messages.shown.size(), 2);
  }

  // Past 510 + 32767 pixels the scroll range cannot follow: the opening reports the
  // overflow, the bar keeps its earlier range, and the toggle goes on working.
  void pictureWiderThanTheScrollRange() {
    Zoomed z(rbtest::encodePicture(rbtest::twoTone(33300, 20, Colours[0], Qt::gray), "jpeg"));
    rb::view::FrmKakudai *k = z.win.zoom();
    QVERIFY(k && k->isVisible());
    QCOMPARE(z.win.messages.shown.size(), 1);
    QCOMPARE(z.win.messages.shown.first().title, QStringLiteral("Error"));
    QVERIFY2(z.win.messages.shown.first().text.contains(QStringLiteral("33300")),
             qPrintable(z.win.messages.texts()[0]));
    QCOMPARE(barOf(k->HScroll1), (Bar{true, 32767, 1, 1}));
    QCOMPARE(barOf(k->VScroll1), (Bar{false, 32767, 1, 1}));
    QCOMPARE(k->Picture2->size(), QSize(33300, 20));

    QTest::mouseClick(k->CmdZoom, Qt::LeftButton);
    QCOMPARE(k->CmdZoom->Caption(), QStringLiteral("1 : 1"));
    QCOMPARE(k->Picture2->size(), QSize(14985, 9));
    QCOMPARE(barOf(k->HScroll1), (Bar{true, 14475, 145, 1448}));
    QCOMPARE(z.win.messages.shown.size(), 1);

    QTest::mouseClick(k->CmdZoom, Qt::LeftButton);  // natural size again: the bar cannot follow
    QCOMPARE(k->CmdZoom->Caption(), QStringLiteral("縮小"));
    QCOMPARE(z.win.messages.shown.size(), 2);
    QCOMPARE(z.win.messages.shown.last().title, QStringLiteral("Renbanker"));
    QCOMPARE(barOf(k->HScroll1), (Bar{true, 14475, 145, 1448}));
    QVERIFY(k->isVisible());
  }

  // Too high: the vertical bar fails first and the horizontal one is not fitted.
  void pictureHigherThanTheScrollRange() {
    Zoomed z(rbtest::encodePicture(rbtest::twoTone(20, 33300, Colours[0], Qt::gray), "jpeg"));
    rb::view::FrmKakudai *k = z.win.zoom();
    QCOMPARE(z.win.messages.shown.size(), 1);
    QVERIFY(z.win.messages.shown.first().text.contains(QStringLiteral("高さ")));
    QCOMPARE(barOf(k->VScroll1), (Bar{true, 32767, 1, 1}));
    QCOMPARE(barOf(k->HScroll1), (Bar{true, 32767, 1, 1}));  // as designed, not hidden
  }
};

RBTEST_MAIN(TestView)
#include "test_view.moc"
