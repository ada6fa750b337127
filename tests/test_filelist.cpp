// The file list: which files it lists and in what order (the same in every locale; this
// program runs once under C and once under a Japanese locale), the names it cannot
// decode, its failures (the model's), and selection by mouse and keyboard with the Click
// events of the user's acts (the view's).
#include "FailureOf.h"
#include "ListContents.h"
#include "PlatformLayer.h"
#include "TestSupport.h"
#include "platform/FileSystem.h"
#include "platform/Volumes.h"
#include "toolkit/Failure.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FileListModel.h"
#include "toolkit/NaturalOrder.h"
#include "toolkit/WildcardPattern.h"

#include <QLocale>
#include <QSignalSpy>

#include <fcntl.h>
#include <unistd.h>
#include <clocale>

using rb::FileListBox;
using rb::FileListModel;
using rbtest::failureOf;
using rbtest::ListedNames;
using rbtest::TestDir;
using Mode = FileListModel::Selection;

namespace {

// Lists the selected rows in ascending order whatever order they were selected in, so "1,7" can be
// compared as text. No selection gives an empty string, which equals QString() in QCOMPARE.
QString selection(const FileListModel &box) {
  QStringList rows;
  for (int i = 0; i < box.ListCount(); ++i)
    if (box.Selected(i)) rows << QString::number(i);
  return rows.join(QLatin1Char(','));
}

// A folder of the names the order and pattern checks use, with a hidden file and a
// subfolder whose name matches the pattern.
struct PictureFolder : TestDir {
  // The names differ in case, digit count and script, so plain byte order gives a different
  // sequence from the one the tests expect. Of the nine files only eight can be listed, since the
  // expected lists leave out .hidden.jpg.
  PictureFolder() {
    for (const char *name : {"IMG_10.jpg", "IMG_2.JPG", "img_1.Jpeg", "IMG_0001.JPG", "notes.txt",
                             "写真10.jpg", "写真9.JPG", ".hidden.jpg", "README"})
      write(QString::fromUtf8(name));
    // A folder that "*.jpg" would match by name: it shows whether folders are kept out of the
    // list, and gives the path test a real folder to step out of with "..".
    mkdir(QStringLiteral("sub.jpg"));
  }
};

// A model and a view of it.
struct ListAndView {
  // The model must stay declared before the view. Members are built in declaration order and
  // destroyed in reverse, so the view finds a finished model and is gone before the model is.
  FileListModel model;
  FileListBox view{model};
  explicit ListAndView(Mode mode) : model(mode) {}
};

// Files 00.jpg .. n-1 in a folder, listed by a box shown on the offscreen screen.
struct ShownList {
  // The declaration order matters: the box is destroyed first, then the model it refers to, and
  // the folder on disk last.
  TestDir dir;
  FileListModel model;
  FileListBox box{model};
  explicit ShownList(Mode mode, int files = 10) : model(mode) {
    // The width of 2 only pads, it does not cut, so file 100 becomes "100.jpg". Natural order
    // sorts by value and puts it after "99.jpg", which keeps row i equal to file i even with 2000
    // files.
    for (int i = 0; i < files; ++i) dir.write(QStringLiteral("%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    model.setPath(dir.path());
    box.resize(200, 100);  // a few rows visible, so the list scrolls
    box.show();
    // A failed QVERIFY would only return from this constructor and let the test go on with a
    // hidden list; qFatal ends the program instead.
    if (!QTest::qWaitForWindowExposed(&box)) qFatal("list not shown");
  }
  // Clicks as the user would, through the widget's own mouse events. The row is scrolled into view
  // first, because the box shows only a few rows and the centre of a hidden row's rectangle could
  // lie outside it. ItemRect must therefore be asked after ScrollTo.
  void click(int row, Qt::KeyboardModifiers mods = {}) {
    box.ScrollTo(row);
    QTest::mouseClick(&box, Qt::LeftButton, mods, box.ItemRect(row).center());
  }
};

}  // namespace

// Qt Test calls each private slot and feeds it the rows of the slot with the same name plus _data.
// Tests that list files build their own folder and model, so they can run alone or in any order;
// the default QLocale is shared by the process, and the one test that changes it puts it back.
class TestFileList : public QObject {
  Q_OBJECT

 private slots:
  // The empty name makes setlocale take the locale from the environment. It returns null when that
  // locale is not installed, and the C locale then stays in force, so the log shows when a
  // Japanese run was not really one.
  void initTestCase() {
    // Report which locale this run checks; the order must not depend on it.
    const char *c = std::setlocale(LC_ALL, "");
    qInfo("LANG=%s, C library locale %s, Qt locale %s", qgetenv("LANG").constData(),
          c ? c : "(not installed: C)", qPrintable(QLocale::system().name()));
  }

  // Each row holds the sign expected for (a, b). The smaller name stands first, so one row also
  // covers the swapped pair, which the test checks itself.
  void naturalCompare_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("numbers by value") << QByteArray("IMG_2") << QByteArray("IMG_10") << -1;
    // By bytes "IMG_10.JPG" would come first, as "I" is below "i". With case ignored the prefixes
    // are equal and 2 against 10 decides.
    QTest::newRow("case ignored before number") << QByteArray("img_2.jpg") << QByteArray("IMG_10.JPG") << -1;
    QTest::newRow("case ignored in letters") << QByteArray("apple") << QByteArray("Banana") << -1;
    QTest::newRow("case decides last") << QByteArray("IMG_1.JPG") << QByteArray("img_1.jpg") << -1;
    // Both numbers are worth 1, so the name with fewer zeros goes first; in the next row 2 against
    // 10 decides before any zeros are counted.
    QTest::newRow("leading zeros decide after value") << QByteArray("x1") << QByteArray("x01") << -1;
    QTest::newRow("value before leading zeros") << QByteArray("x002") << QByteArray("x10") << -1;
    QTest::newRow("shorter name first") << QByteArray("a.jpg") << QByteArray("a1.jpg") << -1;
    QTest::newRow("prefix first") << QByteArray("abc") << QByteArray("abcd") << -1;
    // Twenty nines against a 1 with twenty zeros: both are beyond 64 bits, so a comparison that
    // converts digit runs to integers would overflow or clamp.
    QTest::newRow("no overflow") << QByteArray("99999999999999999999") << QByteArray("100000000000000000000")
                                 << -1;
    // The underscore (0x5F) lies between "B" (0x42) and "b" (0x62). This row therefore fixes the
    // direction of case folding: folding to upper case would put "aB" first.
    QTest::newRow("underscore before letters") << QByteArray("a_b") << QByteArray("aB") << -1;
    QTest::newRow("japanese with numbers") << QByteArray("写真9") << QByteArray("写真10") << -1;
    QTest::newRow("empty first") << QByteArray("") << QByteArray("a") << -1;
    QTest::newRow("same") << QByteArray("IMG_0001.JPG") << QByteArray("IMG_0001.JPG") << 0;
  }

  void naturalCompare() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, order);
    // Only the sign of the result counts, so any positive or negative number is reduced to 1 or -1
    // before comparing.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(sign(rb::NaturalCompare(a, b)), order);
    // Swapping the names must flip the sign. Sorting relies on this, and a comparison that broke
    // it would make std::sort undefined.
    QCOMPARE(sign(rb::NaturalCompare(b, a)), -order);
  }

  // The lists sort through keys; the keys must give NaturalCompare's order exactly, also
  // where only case, leading zeros or long digit runs tell names apart.
  void naturalSortAgreesWithCompare() {
    // Every combination of three of these 17 parts gives 4913 names. Joining them makes cases
    // nobody would list by hand, such as "0" + "007" = "0007", digit runs of 90 digits, and bytes
    // that are not UTF-8.
    const QList<QByteArray> parts{"",
                                  "0",
                                  "00",
                                  "007",
                                  "1",
                                  "10",
                                  "9",
                                  "a",
                                  "A",
                                  "_",
                                  " ",
                                  ".",
                                  "-",
                                  "z",
                                  "写",
                                  "\xff",
                                  "123456789012345678901234567890"};
    std::vector<QByteArray> names;
    for (const QByteArray &a : parts)
      for (const QByteArray &b : parts)
        for (const QByteArray &c : parts) names.push_back(a + b + c);
    // Starts both sorts from the reverse of the generated order, so neither is handed names that
    // already lie mostly in sequence.
    std::reverse(names.begin(), names.end());
    std::vector<QByteArray> expected = names;
    std::sort(expected.begin(), expected.end(), rb::NaturalLess);
    rb::NaturalSort(names);
    // Neither sort is required to keep equal names in their input order, so this relies on names
    // that compare equal being the same bytes. Duplicates do occur: "1" + "0" + "" and "10" + "" +
    // "" are both "10".
    QVERIFY(names == expected);
    // Ties NaturalLess, which sorted the expected list, to NaturalCompare. Zero is allowed because
    // duplicates stand side by side.
    for (size_t i = 1; i < expected.size(); ++i)
      QVERIFY2(rb::NaturalCompare(expected[i - 1], expected[i]) <= 0, expected[i].constData());
  }

  void wildcard_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("camera upper case") << QStringLiteral("*.jpg") << QByteArray("IMG_0001.JPG") << true;
    QTest::newRow("pattern upper case") << QStringLiteral("*.JPG") << QByteArray("a.jpg") << true;
    QTest::newRow("other extension") << QStringLiteral("*.jpg") << QByteArray("a.jpeg") << false;
    QTest::newRow("second part") << QStringLiteral("*.jpg;*.jpeg") << QByteArray("a.JPEG") << true;
    // Without a dot the part asks only that the name end in "jpeg", so "ajpeg" matches, which
    // "*.jpeg" would refuse.
    QTest::newRow("no dot in pattern") << QStringLiteral("*.jpg;*jpeg") << QByteArray("ajpeg") << true;
    QTest::newRow("spaces around parts") << QStringLiteral(" *.gif ; *.jpg ") << QByteArray("a.jpg") << true;
    QTest::newRow("whole name") << QStringLiteral("*.jpg") << QByteArray("a.jpg.txt") << false;
    QTest::newRow("empty matches all") << QString() << QByteArray("README") << true;
    // Taken literally "*.*" needs a dot, which README lacks; it is expected to mean every name.
    QTest::newRow("star dot star matches all") << QStringLiteral("*.*") << QByteArray("README") << true;
    QTest::newRow("question one char") << QStringLiteral("?.txt") << QByteArray("a.txt") << true;
    QTest::newRow("question not two") << QStringLiteral("?.txt") << QByteArray("ab.txt") << false;
    // "写" is three bytes in UTF-8, so "?" has to count characters, not bytes.
    QTest::newRow("question one japanese char") << QStringLiteral("?.txt") << QByteArray("写.txt") << true;
    QTest::newRow("japanese literal") << QStringLiteral("写真*.jpg") << QByteArray("写真1.JPG") << true;
    QTest::newRow("non-ascii case") << QStringLiteral("ä*.jpg") << QByteArray("Äpfel.jpg") << true;
    // After "a", "X" and the first "b", the next letter is "Y", not "c". The second star has to
    // grow over "Yb" before the final "c" fits.
    QTest::newRow("stars retry") << QStringLiteral("a*b*c") << QByteArray("aXbYbc") << true;
    QTest::newRow("stars fail") << QStringLiteral("a*b*c") << QByteArray("aXbY") << false;
    // The byte 0xff is never valid in UTF-8. The star must pass over it and the ending must still
    // match, or such a file would vanish from the list.
    QTest::newRow("invalid utf-8 name") << QStringLiteral("*.jpg") << QByteArray("bad\xff.JPG") << true;
  }

  void wildcard() {
    QFETCH(QString, pattern);
    QFETCH(QByteArray, name);
    QFETCH(bool, matches);
    QCOMPARE(rb::WildcardPattern(pattern).matches(name), matches);
  }

  // A new model knows its folder but has not listed it; that takes setPath or another call that
  // reads. An index of -1 means no current row, and FileName is then empty rather than a failure.
  void startsAtHomeAndEmpty() {
    FileListModel box(Mode::Extended);
    QCOMPARE(box.Path(), rb::platform::homeFolder());
    QCOMPARE(box.ListCount(), 0);
    QCOMPARE(box.ListIndex(), -1);
    QCOMPARE(box.FileName(), QString());
  }

  void listsByPatternInNaturalOrder_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    // img_1.Jpeg precedes IMG_0001.JPG by either rule: the numbers are equal, 1 has fewer zeros
    // than 0001, and in the extension "e" comes before "g".
    QTest::newRow("jpg and jpeg") << QStringLiteral("*.jpg;*.jpeg")
                                  << QStringList{QStringLiteral("img_1.Jpeg"), QStringLiteral("IMG_0001.JPG"),
                                                 QStringLiteral("IMG_2.JPG"),  QStringLiteral("IMG_10.jpg"),
                                                 QStringLiteral("写真9.JPG"),  QStringLiteral("写真10.jpg")};
    QTest::newRow("design pattern") << QStringLiteral("*.jpg;*jpeg")
                                    << QStringList{
                                           QStringLiteral("img_1.Jpeg"), QStringLiteral("IMG_0001.JPG"),
                                           QStringLiteral("IMG_2.JPG"),  QStringLiteral("IMG_10.jpg"),
                                           QStringLiteral("写真9.JPG"),  QStringLiteral("写真10.jpg")};
    QTest::newRow("jpeg only") << QStringLiteral("*.JPEG") << QStringList{QStringLiteral("img_1.Jpeg")};
    QTest::newRow("text") << QStringLiteral("*.txt") << QStringList{QStringLiteral("notes.txt")};
    // Even the pattern for everything leaves out .hidden.jpg and the folder sub.jpg. "notes.txt"
    // comes before "README" because case is ignored; by bytes "R" would come first.
    QTest::newRow("all") << QStringLiteral("*.*")
                         << QStringList{QStringLiteral("img_1.Jpeg"), QStringLiteral("IMG_0001.JPG"),
                                        QStringLiteral("IMG_2.JPG"),  QStringLiteral("IMG_10.jpg"),
                                        QStringLiteral("notes.txt"),  QStringLiteral("README"),
                                        QStringLiteral("写真9.JPG"),  QStringLiteral("写真10.jpg")};
    QTest::newRow("nothing") << QStringLiteral("*.gif") << QStringList{};
  }

  void listsByPatternInNaturalOrder() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    PictureFolder dir;
    FileListModel box(Mode::Extended);
    box.setPath(dir.path());
    box.setPattern(pattern);  // re-lists at once
    QCOMPARE(box.Pattern(), pattern);
    QCOMPARE(ListedNames(box), expected);
    // The same under an explicitly Japanese default locale within this process.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // The folder is read and sorted again while the other default locale is in force; comparing
    // the old rows would prove nothing.
    box.Refresh();
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the Japanese default to the tests that follow.
    QLocale::setDefault(QLocale::system());
    QCOMPARE(ListedNames(box), expected);
  }

  // A path is stored in its shortest form: "sub.jpg/../" folds away together with the final
  // separator. For the root the separator is the whole path, so it has to stay.
  void pathKeepsSeparatorOnlyAtRoot() {
    PictureFolder dir;
    FileListModel box(Mode::Extended);
    box.setPath(dir.path() + QStringLiteral("/sub.jpg/../"));
    QCOMPARE(box.Path(), dir.path());
    box.setPath(QStringLiteral("/"));
    QCOMPARE(box.Path(), QStringLiteral("/"));
  }

  void undecodableNameIsListedAndFlagged() {
    RBTEST_NEEDS_UNDECODABLE_NAMES();
    // Declared before the clean-up guard below, so it is destroyed after it: the undecodable file
    // is unlinked before the folder is removed.
    TestDir dir;
    dir.write(QStringLiteral("good.jpg"));
    // The path is put together as bytes, since a QString cannot carry 0xff 0xfe through to the
    // file system unchanged.
    const QByteArray bad = rb::platform::encodePath(dir.path()) + "/bad\xff\xfe.jpg";
    const int fd = ::open(bad.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Qt cannot remove what it cannot name, so the folder's clean-up needs this first.
    const auto removeBad = qScopeGuard([&] { ::unlink(bad.constData()); });
    FileListModel box(Mode::Extended);
    box.setPattern(QStringLiteral("*.jpg"));
    box.setPath(dir.path());
    QCOMPARE(box.ListCount(), 2);
    // Avoids assuming where the undecodable name sorts. With two rows, b is its row and 1 - b is
    // the row of good.jpg.
    const int b = box.List(0) == QStringLiteral("good.jpg") ? 1 : 0;
    QVERIFY(!box.IsFaithfulName(b));
    QCOMPARE(box.NativeName(b), QByteArray("bad\xff\xfe.jpg"));
    // The text to show has a replacement character where bytes were lost, so it cannot lead back
    // to the file. Only NativeName still holds the real name.
    QVERIFY(box.List(b).contains(QChar::ReplacementCharacter));
    QVERIFY(box.IsFaithfulName(1 - b));
    QCOMPARE(box.NativeName(1 - b), QByteArray("good.jpg"));
  }

  // A property set by code never raises Click; only the user's acts do (below).
  void codeRaisesNoClick_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("byListIndex");
    QTest::addColumn<QString>("selectionAfter");
    // In Extended mode the current row and the selection are separate, so setting ListIndex
    // selects nothing; in Single mode, two rows below, the current row is the selection.
    QTest::newRow("extended ListIndex moves focus only") << int(Mode::Extended) << true << QString();
    QTest::newRow("extended Selected") << int(Mode::Extended) << false << QStringLiteral("1");
    QTest::newRow("single ListIndex selects") << int(Mode::Single) << true << QStringLiteral("1");
    QTest::newRow("single Selected") << int(Mode::Single) << false << QStringLiteral("1");
  }

  void codeRaisesNoClick() {
    QFETCH(int, mode);
    QFETCH(bool, byListIndex);
    QFETCH(QString, selectionAfter);
    PictureFolder dir;
    ListAndView list{Mode(mode)};
    FileListModel &box = list.model;
    box.setPath(dir.path());
    QSignalSpy clicks(&list.view, &FileListBox::Click);
    // Either setter makes row 1 current, which is why the checks on ListIndex and FileName hold
    // for all rows of the data, even where nothing is selected.
    byListIndex ? box.setListIndex(1) : box.setSelected(1, true);
    QCOMPARE(box.ListIndex(), 1);
    QCOMPARE(selection(box), selectionAfter);
    QCOMPARE(box.FileName(), box.List(1));
    QCOMPARE(clicks.size(), 0);
  }

  // In Single mode selection and current row move together: selecting 3 drops 2, and deselecting 3
  // leaves no current row. Setting -1 when it is already -1 is allowed.
  void singleModeDeselectClearsCurrent() {
    PictureFolder dir;
    FileListModel box(Mode::Single);
    box.setPath(dir.path());
    box.setListIndex(2);
    box.setSelected(3, true);
    QCOMPARE(selection(box), QStringLiteral("3"));
    QCOMPARE(box.ListIndex(), 3);
    box.setSelected(3, false);
    QCOMPARE(selection(box), QString());
    QCOMPARE(box.ListIndex(), -1);
    box.setListIndex(-1);
    QCOMPARE(box.ListIndex(), -1);
  }

  void indexOutOfRangeFails_data() {
    QTest::addColumn<QString>("step");
    // These labels are also the keys of the map in the test below, so the two must be changed
    // together. A label without an entry would fetch an empty std::function, whose call throws
    // std::bad_function_call. The lowest index tried for ListIndex is -2 because -1 is a valid
    // value there.
    for (const char *step : {"ListIndex=count", "ListIndex=-2", "Selected(count)=true", "Selected(-1)=false",
                             "Selected(count)", "List(count)", "List(-1)", "NativeName(count)"})
      QTest::newRow(step) << QString::fromLatin1(step);
  }

  void indexOutOfRangeFails() {
    QFETCH(QString, step);
    PictureFolder dir;
    ListAndView list{Mode::Extended};
    FileListModel &box = list.model;
    box.setPath(dir.path());
    // Rows run from 0 to n - 1, so n is the nearest index that must be refused.
    const int n = box.ListCount();
    QSignalSpy clicks(&list.view, &FileListBox::Click);
    const QMap<QString, std::function<void()>> steps{
        {QStringLiteral("ListIndex=count"), [&] { box.setListIndex(n); }},
        {QStringLiteral("ListIndex=-2"), [&] { box.setListIndex(-2); }},
        {QStringLiteral("Selected(count)=true"), [&] { box.setSelected(n, true); }},
        {QStringLiteral("Selected(-1)=false"), [&] { box.setSelected(-1, false); }},
        {QStringLiteral("Selected(count)"), [&] { (void)box.Selected(n); }},
        {QStringLiteral("List(count)"), [&] { (void)box.List(n); }},
        {QStringLiteral("List(-1)"), [&] { (void)box.List(-1); }},
        {QStringLiteral("NativeName(count)"), [&] { (void)box.NativeName(n); }},
    };
    QCOMPARE(failureOf(steps.value(step)).number, int(rb::Failure::InvalidPropertyValue));
    QCOMPARE(clicks.size(), 0);
    // A refused call must leave no trace: the current row is still none, as it was after setPath.
    QCOMPARE(box.ListIndex(), -1);
  }

  void refusedFolderKeepsList_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("number");
    QTest::newRow("missing") << QStringLiteral("nope/deeper") << int(rb::Failure::PathNotFound);
    QTest::newRow("a file") << QStringLiteral("notes.txt") << int(rb::Failure::PathNotFound);
  }

  // The model gets a folder, a list and a selection first, so that a refused setPath has something
  // to lose. All three must survive, and the message must name the folder asked for, not the one
  // kept.
  void refusedFolderKeepsList() {
    QFETCH(QString, relative);
    QFETCH(int, number);
    PictureFolder dir;
    FileListModel box(Mode::Extended);
    box.setPath(dir.path());
    box.setSelected(1, true);
    const QStringList before = ListedNames(box);
    const QString bad = dir.file(relative);
    const rbtest::Outcome failed = failureOf([&] { box.setPath(bad); });
    QCOMPARE(failed.number, number);
    QCOMPARE(failed.description, QStringLiteral("フォルダー「%1」が見つかりません").arg(bad));
    QCOMPARE(box.Path(), dir.path());
    QCOMPARE(ListedNames(box), before);
    QCOMPARE(selection(box), QStringLiteral("1"));
  }

  void unreadableFolderIsRefused() {
    // Permission bits do not stop root from reading, so the refusal could not be provoked.
    if (::geteuid() == 0) QSKIP("root reads every folder");
    PictureFolder dir;
    const QString locked = dir.mkdir(QStringLiteral("locked"));
    // Takes away every permission bit, so the folder exists but cannot be listed: the failure must
    // be PermissionDenied, not PathNotFound.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    FileListModel box(Mode::Extended);
    box.setPath(dir.path());
    const rbtest::Outcome failed = failureOf([&] { box.setPath(locked); });
    QCOMPARE(failed.number, int(rb::Failure::PermissionDenied));
    QVERIFY(failed.description.contains(locked));
    QCOMPARE(box.Path(), dir.path());
    // Gives the owner access again so that the temporary folder can be cleared away.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  void refreshRereadsAndClearsSelection() {
    PictureFolder dir;
    FileListModel box(Mode::Extended);
    box.setPattern(QStringLiteral("*.jpg"));
    box.setPath(dir.path());
    box.setSelected(0, true);
    // In Extended mode this leaves row 0 selected and makes row 2 current, so the refresh has both
    // kinds of state to clear.
    box.setListIndex(2);
    // The new file sorts between IMG_2.JPG and IMG_10.jpg and takes over row 2. An index kept
    // across the refresh would silently point to another file, which is why both are reset.
    dir.write(QStringLiteral("IMG_3.jpg"));
    box.Refresh();
    QVERIFY(ListedNames(box).contains(QStringLiteral("IMG_3.jpg")));
    QCOMPARE(selection(box), QString());
    QCOMPARE(box.ListIndex(), -1);
  }

  // Steps: "c3" click row 3, "sc3" Shift+click, "cc3" Ctrl+click, or a key: "Down",
  // "S+Down" (Shift), "C+Down" (Ctrl), "C+Space", "Home", "End", "PgDn", "C+A".
  void userSelection_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("clicks");
    // In each row "clicks" counts the Click events of all steps together, and "current" is the row
    // left current, which need not be selected.
    const int ext = int(Mode::Extended), single = int(Mode::Single);
    QTest::newRow("click") << ext << "c3"
                           << "3" << 3 << 1;
    QTest::newRow("click again") << ext << "c3 c3"
                                 << "3" << 3 << 2;
    QTest::newRow("shift click range") << ext << "c1 sc4"
                                       << "1,2,3,4" << 4 << 2;
    QTest::newRow("shift click backwards") << ext << "c5 sc2"
                                           << "2,3,4,5" << 2 << 2;
    // The selection goes 1, then 1,3, then 1,3,7, then 1,7. The last click takes row 3 out but
    // still makes it current.
    QTest::newRow("ctrl click adds and toggles") << ext << "c1 cc3 cc7 cc3"
                                                 << "1,7" << 3 << 4;
    // The Ctrl+click moves the anchor to 5, so Shift+click selects 5 to 7 and drops row 1.
    QTest::newRow("ctrl then shift from new anchor") << ext << "c1 cc5 sc7"
                                                     << "5,6,7" << 7 << 3;
    QTest::newRow("click replaces") << ext << "c1 sc4 c6"
                                    << "6" << 6 << 3;
    QTest::newRow("arrows") << ext << "c1 Down Down"
                            << "3" << 3 << 3;
    QTest::newRow("shift arrows") << ext << "c1 S+Down S+Down"
                                  << "1,2,3" << 3 << 3;
    // Moving the current row alone, without any change of selection, still raises Click: one for
    // the mouse and one for each arrow.
    QTest::newRow("ctrl arrows move focus") << ext << "c1 C+Down C+Down"
                                            << "1" << 3 << 3;
    QTest::newRow("ctrl space toggles") << ext << "c1 C+Down C+Down C+Space"
                                        << "1,3" << 3 << 4;
    QTest::newRow("home end") << ext << "c4 End"
                              << "9" << 9 << 2;
    QTest::newRow("shift home") << ext << "c4 S+Home"
                                << "0,1,2,3,4" << 0 << 2;
    // A key that cannot move raises nothing; the one Click comes from the mouse.
    QTest::newRow("up at top moves nothing") << ext << "c0 Up"
                                             << "0" << 0 << 1;
    // The -2 marks a result that depends on the page size; the test then ignores the "selected"
    // column and checks only bounds.
    QTest::newRow("page down") << ext << "c0 PgDn End PgUp"
                               << "" << -2 << 4;
    // With no current row, Down goes to row 0, not to row 1.
    QTest::newRow("keys without current start at top") << ext << "Down"
                                                       << "0" << 0 << 1;
    // Selecting all leaves the current row at 2 and raises a single Click, not one for each row.
    QTest::newRow("select all") << ext << "c2 C+A"
                                << "0,1,2,3,4,5,6,7,8,9" << 2 << 2;
    QTest::newRow("single click") << single << "c2 c5"
                                  << "5" << 5 << 2;
    QTest::newRow("single ignores ctrl and shift") << single << "c2 cc5 sc7"
                                                   << "7" << 7 << 3;
    QTest::newRow("single arrows") << single << "c2 Down S+Down"
                                   << "4" << 4 << 3;
  }

  void userSelection() {
    QFETCH(int, mode);
    QFETCH(QString, steps);
    QFETCH(QString, selected);
    QFETCH(int, current);
    QFETCH(int, clicks);
    ShownList list(Mode(mode), 10);
    QSignalSpy spy(&list.box, &FileListBox::Click);
    for (const QString &step : steps.split(QLatin1Char(' '))) {
      // The prefixes are case-sensitive: lower-case "sc" and "cc" are clicks, while "S+" and "C+"
      // are keys with a modifier.
      if (step.startsWith(QLatin1String("sc"))) {
        list.click(step.mid(2).toInt(), Qt::ShiftModifier);
      } else if (step.startsWith(QLatin1String("cc"))) {
        list.click(step.mid(2).toInt(), Qt::ControlModifier);
      } else if (step.startsWith(QLatin1Char('c')) && step.size() > 1 && step.at(1).isDigit()) {
        list.click(step.mid(1).toInt());
      } else {
        Qt::KeyboardModifiers mods;
        QString key = step;
        if (key.startsWith(QLatin1String("S+"))) mods = Qt::ShiftModifier;
        if (key.startsWith(QLatin1String("C+"))) mods = Qt::ControlModifier;
        if (mods) key = key.mid(2);
        const QMap<QString, Qt::Key> keys{
            {QStringLiteral("Down"), Qt::Key_Down},     {QStringLiteral("Up"), Qt::Key_Up},
            {QStringLiteral("Home"), Qt::Key_Home},     {QStringLiteral("End"), Qt::Key_End},
            {QStringLiteral("PgDn"), Qt::Key_PageDown}, {QStringLiteral("PgUp"), Qt::Key_PageUp},
            {QStringLiteral("Space"), Qt::Key_Space},   {QStringLiteral("A"), Qt::Key_A}};
        // A misspelt step fails here by name; otherwise value() would give a key of 0, and the row
        // would fail later with a puzzling selection.
        QVERIFY2(keys.contains(key), qPrintable(step));
        QTest::keyClick(&list.box, keys.value(key), mods);
      }
    }
    if (current == -2) {  // page keys: a page is what fits, so only the round trip is fixed
      // End goes to row 9 and PgUp back by one page, so exactly the current row must be selected.
      // It must lie strictly between 0 and 9, which holds as long as a page is shorter than the
      // list.
      QCOMPARE(selection(list.model), QString::number(list.model.ListIndex()));
      QVERIFY(list.model.ListIndex() > 0 && list.model.ListIndex() < 9);
    } else {
      QCOMPARE(selection(list.model), selected);
      QCOMPARE(list.model.ListIndex(), current);
    }
    QCOMPARE(spy.size(), clicks);
  }

  // Code that sets Selected(i) entry by entry: the list merges the repaints, and raises
  // no Click.
  void selectingManyRepaintsOnceAfterwards() {
    ShownList list(Mode::Extended, 2000);
    int paints = 0;
    // An event filter sees each event before the box does; returning false passes it on, so the
    // box still paints as usual.
    struct PaintCounter : QObject {
      int &n;
      explicit PaintCounter(int &n) : n(n) {}
      bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
      }
    } counter(paints);
    list.box.installEventFilter(&counter);
    int clicks = 0;
    connect(&list.box, &FileListBox::Click, &list.box, [&] { ++clicks; });
    for (int i = 0; i < list.model.ListCount(); ++i) list.model.setSelected(i, true);
    // No event loop has run since the first setSelected, so requested updates are still waiting. A
    // box that repainted directly for each row would already have been counted here.
    QCOMPARE(paints, 0);
    QCOMPARE(clicks, 0);
    // Each setSelected also makes its row current, so the last index remains.
    QCOMPARE(list.model.ListIndex(), 1999);
    // 2000 selected rows are joined by 1999 commas.
    QCOMPARE(selection(list.model).count(QLatin1Char(',')), 1999);
    // Runs the event loop until the waiting paint arrives. At least one is asked for, not exactly
    // one, since the window system may cause more.
    QTRY_VERIFY(paints >= 1);
    // The last one selected is scrolled into view.
    QVERIFY(list.box.rect().contains(list.box.ItemRect(1999)));
  }
};

RBTEST_MAIN(TestFileList)
#include "test_filelist.moc"
