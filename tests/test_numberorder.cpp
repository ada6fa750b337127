// The numbering menu through the real main window on real folders: numbering in the order
// the pictures were taken (JPEGs written with EXIF blocks, broken ones among them), each
// picture's RAW and XMP files renamed with it, and the two choices remembered by the
// exits. Every case checks the whole folder afterwards by checksum, so a file lost,
// doubled, overwritten or left under its old name shows.
#include "ExifJpeg.h"
#include "FolderContents.h"
#include "LocalTimes.h"
#include "MadeFiles.h"
#include "MainWindowFixture.h"
#include "TestVolume.h"
#include "platform/StateFiles.h"
#include "rename/FrmPreview.h"
#include "rename/PreviewModel.h"
#include "toolkit/Question.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QRandomGenerator>
#include <QTreeView>

using rbtest::TestDir;

namespace {

using rbtest::L;
using rbtest::S;

// A loaded window with Form_Shown() run as well, plus the steps the cases below share. run() does
// a whole numbering; the preview tests use choose() and make the other settings themselves,
// stopping before the rename.
struct Window : rbtest::LoadedWindow {
  Window() { w.Form_Shown(); }

  // "select|head|start|digits[|tail]" in `folder`, by the given order, companions along or not.
  void run(const QString &folder, const QString &how, bool byTaken, bool companions) {
    choose(byTaken, companions);
    // Empty parts are kept by split(), so "all||1|1" has an empty head and still four parts. The
    // first four must be there, since p[3] is read without a check.
    const QStringList p = how.split(QLatin1Char('|'));
    w.SetRightFolder(folder);
    w.Files2.Refresh();
    selectInFile2(p[0]);
    numbering(p[1], p[2], p[3]);
    // value(4) is empty for a row with no tail, so the box is cleared in that case.
    w.TextRear->setText(p.value(4));
    QTest::mouseClick(w.CmdRename, Qt::LeftButton);
  }

  void choose(bool byTaken, bool companions) {
    // Triggering the order already chosen leaves it chosen, so no test is needed here. The
    // companions item flips at each trigger, hence the comparison on the next line.
    w.Bangou->Item(byTaken ? 1 : 0)->trigger();
    if (w.BangouRaw->isChecked() != companions) w.BangouRaw->trigger();
  }
};

// ---- pictures with dates ----

using rbtest::Made;
using rbtest::VerifyPictures;

// "name@what": what the picture carries. "t:2024:05:01 10:00:00" an EXIF date taken,
// ".25" after it its subseconds; "m:2024-05-01 10:00:00" no EXIF, only that modified time;
// "zero:", "cut:", "random:" an EXIF block of zeros, cut short, or random bytes, with
// the modified time after the colon (every file without one is given 2000-01-01).
void MakePictures(const TestDir &dir, const QStringList &specs, Made &made) {
  // The seed goes up with each picture, so a set of specs gives the same bytes in each run and no
  // two pictures share a seed.
  int seed = 0;
  for (const QString &spec : specs) {
    const QString name = spec.section(QLatin1Char('@'), 0, 0);
    const QString what = spec.section(QLatin1Char('@'), 1);
    // Section 1 to the end keeps the colons inside the value: "t:2024:05:01 10:00:00" gives the
    // kind "t" and the value "2024:05:01 10:00:00".
    const QString kind = what.section(QLatin1Char(':'), 0, 0), value = what.section(QLatin1Char(':'), 1);
    const QByteArray jpeg = rbtest::smallJpeg(quint32(++seed));  // each file its own content
    QByteArray content = jpeg;
    // Pictures with a date taken keep this one modified time. If their EXIF date were not read
    // they would tie and stay in the list's order, which the date rows do not expect.
    QString modified = QStringLiteral("2000-01-01 00:00:00");
    if (kind == QLatin1String("t")) {
      // "2024:05:01 10:00:00.25" is cut at the point into the date and the subseconds "25";
      // without a point the subseconds are empty.
      const QString date = value.section(QLatin1Char('.'), 0, 0), sub = value.section(QLatin1Char('.'), 1);
      content =
          rbtest::jpegWithExif(jpeg, {.original = date.toStdString(), .originalSub = sub.toStdString()});
    } else if (kind == QLatin1String("m")) {
      modified = value;
    } else if (kind == QLatin1String("zero")) {
      content = rbtest::jpegWithExif(jpeg, {.original = "0000:00:00 00:00:00"});
      modified = value;
    } else if (kind == QLatin1String("cut")) {
      // The maker note of 3000 bytes makes the block far longer than the 800 bytes kept. The 1999
      // date would put the picture first if it were read after all.
      const QByteArray whole =
          rbtest::jpegWithExif(jpeg, {.original = "1999:01:01 00:00:00", .makerNoteBytes = 3000});
      content = whole.left(800);  // ends inside the EXIF segment, its date among what is cut
      modified = value;
    } else if (kind == QLatin1String("random")) {
      // Seeded by the picture's own number, so a failing block comes back in the next run. The
      // length is 10 to 3999 bytes, as the upper bound is not included.
      QRandomGenerator random{quint32(seed)};
      QByteArray bytes(int(random.bounded(10, 4000)), '\0');
      for (char &c : bytes) c = char(random.bounded(256));
      content = rbtest::jpegWithExifPayload(jpeg, bytes);
      modified = value;
    }
    const QString path = dir.write(name, content);
    // The time is set after the content is written, because writing sets it too, and through an
    // open file, which setFileTime() needs.
    QFile f(path);
    // A failure here leaves this helper only: the test is marked as failed but its body goes on.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(rbtest::LocalTime(modified), QFileDevice::FileModificationTime));
    // The content is kept under the first name, so that it can be looked for later under the new
    // one.
    made.contents.insert(name, content);
  }
}

// Returns null if no preview was opened. The callers keep the result in a QPointer, since the
// preview is deleted when it has done its work.
rb::rename::FrmPreview *OpenPreview(Window &win) {
  win.w.FilePreview->trigger();
  return win.w.findChild<rb::rename::FrmPreview *>();
}

}  // namespace

// The expected folders are written as "new=old": "p1.jpg=b.jpg" means that p1.jpg now holds what
// b.jpg held, and a bare name means a file still under its own name with its own content. The runs
// that succeed in takenOrder and companions are then undone and the folder compared with its
// start.
class TestNumberOrder : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    rbtest::ClearStoredFolders();
    // The state folder is emptied as well as the settings, so a row does not start with what an
    // earlier run left there.
    QDir(rb::platform::stateFolder()).removeRecursively();
  }

  // ---- the menu and its settings ----

  void menuAtFirstStart() {
    Window win;
    rb::MainFormRenbanker &w = win.w;
    QStringList titles;
    for (QAction *a : w.menuBar()->actions()) titles << a->text();
    const qsizetype at = titles.indexOf(S("番号設定(&N)"));
    // Greater than 0 and not just found, because the title before it is read next.
    QVERIFY2(at > 0, qPrintable(titles.join(QLatin1Char(','))));
    QCOMPARE(titles.at(at - 1), S("動作モード設定(&M)"));
    QCOMPARE(titles.at(at + 1), S("ヘルプ(&H)"));
    QStringList items;
    // Separators have no text to compare, so they are written as "-" and their places are checked
    // with the rest.
    for (QAction *a : w.MnuBangou->actions()) items << (a->isSeparator() ? S("-") : a->text());
    QCOMPARE(items, L({"名前の順(&N)", "撮影日時の順(&D)", "-", "RAW・XMP も一緒に変換(&R)", "-",
                       "日時を名前に入れる(&T)", "日ごとに番号を振り直す(&P)", "カメラの時計合わせ(&C)..."}));
    QVERIFY(w.Bangou->Checked(0));
    QVERIFY(!w.Bangou->Checked(1));
    QVERIFY(!w.BangouRaw->isChecked());
    // These two are switches that start off. The clock item is not checkable.
    QVERIFY(w.BangouDateFields->isCheckable() && !w.BangouDateFields->isChecked());
    QVERIFY(w.BangouPerDay->isCheckable() && !w.BangouPerDay->isChecked());
    QVERIFY(!w.BangouClocks->isCheckable());
    // The two orders check one another out; the companions item stands alone.
    w.Bangou->Item(1)->trigger();
    QVERIFY(!w.Bangou->Checked(0) && w.Bangou->Checked(1));
    w.Bangou->Item(1)->trigger();
    QVERIFY(!w.Bangou->Checked(0) && w.Bangou->Checked(1));
    // The companions item must survive a change of order in either direction, since it is no part
    // of the pair.
    w.BangouRaw->trigger();
    QVERIFY(w.BangouRaw->isChecked() && w.Bangou->Checked(1));
    w.Bangou->Item(0)->trigger();
    QVERIFY(w.Bangou->Checked(0) && !w.Bangou->Checked(1) && w.BangouRaw->isChecked());
    QVERIFY(win.messages.shown.isEmpty());
  }

  // Stored by the two exits that store the folders, not by the close box; a value
  // missing or garbage reads as the default.
  void choicesRemembered_data() {
    // "-" leaves the setting out altogether, which is a different case from storing an empty text.
    QTest::addColumn<QString>("storedOrder");  // before the start; "-" none
    QTest::addColumn<QString>("storedCompanions");
    QTest::addColumn<bool>("startsByTaken");
    QTest::addColumn<bool>("startsAlong");
    QTest::addColumn<QString>("way");    // how the program is left after choosing taken + along
    QTest::addColumn<QString>("order");  // stored afterwards
    QTest::addColumn<QString>("companions");
    // After the start each row chooses the order by date taken and the companions. The button and
    // the menu then store "taken" and "1", and the close box leaves the store as it was.
    QTest::newRow("first start, 終了") << "-"
                                       << "-" << false << false << "button"
                                       << "taken"
                                       << "1";
    QTest::newRow("first start, 終了(&X)") << "-"
                                           << "-" << false << false << "menu"
                                           << "taken"
                                           << "1";
    QTest::newRow("first start, close box") << "-"
                                            << "-" << false << false << "close"
                                            << ""
                                            << "";
    QTest::newRow("stored, close box keeps them") << "taken"
                                                  << "1" << true << true << "close"
                                                  << "taken"
                                                  << "1";
    QTest::newRow("stored name, off") << "name"
                                      << "0" << false << false << "button"
                                      << "taken"
                                      << "1";
    // "Taken " differs from "taken" by its capital and its trailing space, so the match is exact.
    // The odd value is not tidied up either: it is still there after the close box.
    QTest::newRow("garbage") << "Taken "
                             << "yes" << false << false << "close"
                             << "Taken "
                             << "yes";
    // The two settings are read apart from one another: "taken" counts although the "2" beside it
    // falls back to off.
    QTest::newRow("half garbage") << "taken"
                                  << "2" << true << false << "close"
                                  << "taken"
                                  << "2";
  }

  void choicesRemembered() {
    QFETCH(QString, storedOrder);
    QFETCH(QString, storedCompanions);
    QFETCH(bool, startsByTaken);
    QFETCH(bool, startsAlong);
    QFETCH(QString, way);
    QFETCH(QString, order);
    QFETCH(QString, companions);
    if (storedOrder != QLatin1String("-")) rbtest::Store(QStringLiteral("setting/Order"), storedOrder);
    if (storedCompanions != QLatin1String("-"))
      rbtest::Store(QStringLiteral("setting/Companions"), storedCompanions);
    {
      Window win;
      rb::MainFormRenbanker &w = win.w;
      QCOMPARE(w.Bangou->Checked(1), startsByTaken);
      QCOMPARE(w.Bangou->Checked(0), !startsByTaken);
      QCOMPARE(w.BangouRaw->isChecked(), startsAlong);
      win.choose(true, true);
      rbtest::Leave(w, way);
      QVERIFY(!w.isVisible());
      QVERIFY(win.messages.shown.isEmpty());
    }
    QCOMPARE(rbtest::Stored(QStringLiteral("setting/Order")), order);
    QCOMPARE(rbtest::Stored(QStringLiteral("setting/Companions")), companions);
    // A second start must agree with what is stored, not with what was chosen: after the close box
    // on a first start it is back to the order by name.
    Window next;
    QCOMPARE(next.w.Bangou->Checked(1), order == QLatin1String("taken"));
    QCOMPARE(next.w.BangouRaw->isChecked(), companions == QLatin1String("1"));
  }

  // ---- numbering by the dates taken ----

  void takenOrder_data() {
    // Each picture is a spec for MakePictures(), and "after" is in the "new=old" form.
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QString>("how");  // "select|head|start|digits"
    QTest::addColumn<bool>("byTaken");
    QTest::addColumn<QStringList>("after");
    // b was taken at 11:00 and a at 12:00, so b gets 1 and a gets 2. The next row numbers the same
    // pictures by name and gets the opposite.
    QTest::newRow("taken earlier, named later")
        << L({"a.jpg@t:2024:05:01 12:00:00", "b.jpg@t:2024:05:01 11:00:00"}) << S("all|p|1|1") << true
        << L({"p1.jpg=b.jpg", "p2.jpg=a.jpg"});
    QTest::newRow("the same by name") << L({"a.jpg@t:2024:05:01 12:00:00", "b.jpg@t:2024:05:01 11:00:00"})
                                      << S("all|p|1|1") << false << L({"p1.jpg=a.jpg", "p2.jpg=b.jpg"});
    // The times alternate between the cameras, 10:00 IMG, 10:01 DSC, 10:02 IMG and 10:03 DSC, so
    // an order by name or by camera would show.
    QTest::newRow("two cameras interleaved")
        << L({"IMG_0001.jpg@t:2024:05:01 10:00:00", "IMG_0002.jpg@t:2024:05:01 10:02:00",
              "DSC_0001.jpg@t:2024:05:01 10:01:00", "DSC_0002.jpg@t:2024:05:01 10:03:00"})
        << S("all|trip|1|2") << true
        << L({"trip01.jpg=IMG_0001.jpg", "trip02.jpg=DSC_0001.jpg", "trip03.jpg=IMG_0002.jpg",
              "trip04.jpg=DSC_0002.jpg"});
    // c and d have no subseconds and count as the full second, ahead of .25 and .50. They tie with
    // one another, so the sort must keep the list's order for equal dates.
    QTest::newRow("equal seconds told apart by subseconds, equal dates keep the list's order")
        << L({"a.jpg@t:2024:05:01 10:00:00.50", "b.jpg@t:2024:05:01 10:00:00.25",
              "c.jpg@t:2024:05:01 10:00:00", "d.jpg@t:2024:05:01 10:00:00"})
        << S("all|p|1|1") << true << L({"p1.jpg=c.jpg", "p2.jpg=d.jpg", "p3.jpg=b.jpg", "p4.jpg=a.jpg"});
    // Both sorts of date stand on one time line: n modified at 09:00, e taken at 10:00, f modified
    // at 11:00.
    QTest::newRow("no EXIF: the modified time")
        << L({"e.jpg@t:2024:05:01 10:00:00", "f.jpg@m:2024-05-01 11:00:00", "n.jpg@m:2024-05-01 09:00:00"})
        << S("all|p|1|1") << true << L({"p1.jpg=n.jpg", "p2.jpg=e.jpg", "p3.jpg=f.jpg"});
    QTest::newRow("a date of zeros: the modified time")
        << L({"a.jpg@t:2024:05:01 10:00:00", "z.jpg@zero:2024-05-01 09:00:00"}) << S("all|p|1|1") << true
        << L({"p1.jpg=z.jpg", "p2.jpg=a.jpg"});
    // The modified time puts k last. The 1999 date that was cut off would have put it first.
    QTest::newRow("an EXIF segment cut short: the modified time")
        << L({"a.jpg@t:2024:05:01 10:00:00", "k.jpg@cut:2024-05-01 11:00:00"}) << S("all|p|1|1") << true
        << L({"p1.jpg=a.jpg", "p2.jpg=k.jpg"});
    // The modified times place r2 at 08:00 before a and r1 at 12:00 after it, so one picture with
    // a bad block falls on either side of a good one.
    QTest::newRow("random bytes in the EXIF segment: the modified time")
        << L({"r1.jpg@random:2024-05-01 12:00:00", "r2.jpg@random:2024-05-01 08:00:00",
              "a.jpg@t:2024:05:01 10:00:00"})
        << S("all|p|1|1") << true << L({"p1.jpg=r2.jpg", "p2.jpg=a.jpg", "p3.jpg=r1.jpg"});
    // b has the earliest date but is not selected, so it keeps its name and uses up no number: c
    // gets 1 and a gets 2.
    QTest::newRow("some selected: only they take numbers, by date")
        << L({"a.jpg@t:2024:05:01 12:00:00", "b.jpg@t:2024:05:01 10:00:00", "c.jpg@t:2024:05:01 11:00:00"})
        << S("a.jpg,c.jpg|p|1|1") << true << L({"p1.jpg=c.jpg", "p2.jpg=a.jpg", "b.jpg"});
    // The new names form a ring: 2 becomes 1, 3 becomes 2 and 1 becomes 3. No order of direct
    // renames could do this without overwriting, so a temporary name is needed.
    QTest::newRow("in place, the new names crossing the old")
        << L({"1.jpg@t:2024:05:01 12:00:00", "2.jpg@t:2024:05:01 10:00:00", "3.jpg@t:2024:05:01 11:00:00"})
        << S("all||1|1") << true << L({"1.jpg=2.jpg", "2.jpg=3.jpg", "3.jpg=1.jpg"});
  }

  void takenOrder() {
    QFETCH(QStringList, pictures);
    QFETCH(QString, how);
    QFETCH(bool, byTaken);
    QFETCH(QStringList, after);
    TestDir dir;
    Made made;
    MakePictures(dir, pictures, made);
    Window win;
    win.run(dir.path(), how, byTaken, false);
    // A run that succeeds says nothing, so an unexpected message fails here with its text before
    // the folder is looked at.
    QCOMPARE(win.messages.texts(), QStringList());
    VerifyPictures(dir, made, after);
    // The undo follows the journal of the run: every picture back under its own name.
    win.messages.answerNext(QStringLiteral("undo"), rb::Captions::Yes);
    win.w.FileUndo->trigger();
    // The expected folder is now the first names alone, without "=", so each must again hold its
    // own content.
    QStringList back;
    for (const QString &p : pictures) back << p.section(QLatin1Char('@'), 0, 0);
    VerifyPictures(dir, made, back);
  }

  // Hostile EXIF blocks through the whole run: a few hundred random ones, each folder
  // numbered by the modified times the files were given, none may stop the program.
  void randomBlocksNumberedByModifiedTime() {
    TestDir dir;
    Made made;
    QStringList pictures, after;
    // 300 files fill the minutes from 10:00 to 14:59, each with a minute of its own. r000 gets
    // 14:59 and r299 gets 10:00, so p001 must come from r299 and p300 from r000. A date wrongly
    // read out of random bytes would move its picture and break the match.
    constexpr int Files = 300;
    for (int i = 0; i < Files; ++i) {
      // Names in one order, modified times in the other.
      pictures << QStringLiteral("r%1.jpg@random:2024-05-01 %2:%3:00")
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .arg(10 + (Files - 1 - i) / 60, 2, 10, QLatin1Char('0'))
                      .arg((Files - 1 - i) % 60, 2, 10, QLatin1Char('0'));
      after << QStringLiteral("p%1.jpg=r%2.jpg")
                   .arg(i + 1, 3, 10, QLatin1Char('0'))
                   .arg(Files - 1 - i, 3, 10, QLatin1Char('0'));
    }
    MakePictures(dir, pictures, made);
    Window win;
    // Three digits, to match the padded names in "after".
    win.run(dir.path(), S("all|p|1|3"), true, false);
    QCOMPARE(win.messages.texts(), QStringList());
    VerifyPictures(dir, made, after);
  }

  // The preview shows the rows in numbering order, each with the date used and where it
  // came from; the run after it reads no file's metadata again.
  void previewInTakenOrder() {
    TestDir dir;
    Made made;
    MakePictures(
        dir,
        L({"a.jpg@t:2024:05:01 12:00:00.5", "b.jpg@m:2024-05-01 11:00:00", "c.jpg@t:2024:05:01 10:00:00"}),
        made);
    Window win;
    // The same preparation as run(), stopped before the rename so that the preview can be opened
    // on it.
    win.choose(true, false);
    win.w.SetRightFolder(dir.path());
    win.selectInFile2(S("all"));
    win.numbering(S("p"), S("1"), S("1"));
    QPointer<rb::rename::FrmPreview> preview = OpenPreview(win);
    QVERIFY(preview);
    const rb::rename::PreviewModel &model = preview->model();
    QCOMPARE(model.rowCount(), 3);
    using C = rb::rename::PreviewModel::Column;
    QStringList rows;
    for (int r = 0; r < 3; ++r)
      rows << model.text(r, C::OldName) + QLatin1Char('>') + model.text(r, C::NewName) + QLatin1Char(' ') +
                  model.text(r, C::Date) + QLatin1Char(' ') + model.text(r, C::DateKind);
    // The last word of a row tells where its date came from: 撮影日時 for the date taken, 更新日時 for the
    // modified time. The subseconds are shown only for a, which has them.
    QCOMPARE(rows,
             L({"c.jpg>p1.jpg 2024/05/01 10:00:00 撮影日時", "b.jpg>p2.jpg 2024/05/01 11:00:00 更新日時",
                "a.jpg>p3.jpg 2024/05/01 12:00:00.5 撮影日時"}));
    QVERIFY(!preview->ListPreview->isColumnHidden(C::Date));
    // One read for each of the three files. The same count after the run shows that it used the
    // dates already held.
    const size_t readsAfterPreview = win.w.TakenDatesRead().reads();
    QCOMPARE(readsAfterPreview, size_t(3));
    QTest::mouseClick(preview->CmdHenkan, Qt::LeftButton);
    // The preview may be deleted only when events are handled again, so the check waits and
    // repeats.
    QTRY_VERIFY(!preview);
    VerifyPictures(dir, made, L({"p1.jpg=c.jpg", "p2.jpg=b.jpg", "p3.jpg=a.jpg"}));
    QCOMPARE(win.w.TakenDatesRead().reads(), readsAfterPreview);

    // By name, the preview keeps to the list and shows no dates.
    win.choose(false, false);
    // The files have new names since the run, so the selection is made afresh.
    win.selectInFile2(S("all"));
    preview = OpenPreview(win);
    QVERIFY(preview);
    QVERIFY(preview->ListPreview->isColumnHidden(C::Date));
    QCOMPARE(preview->model().text(0, C::OldName), S("p1.jpg"));
    preview->close();
  }

  // ---- companions ----

  void companions_data() {
    // 0 is the kind the window starts with, which lists JPEG pictures.
    QTest::addColumn<int>("kind");  // the extension menu's item
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("how");  // "select|head|start|digits[|tail]"
    QTest::addColumn<bool>("along");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message");  // a part of the one message shown, or empty
    const QString none;
    // The run starts at 1 with two digits, so the picture is p01 and its RAW and XMP files take
    // that stem with their own extensions. IMG_2 is not selected, and neither it nor its RAW file
    // moves.
    QTest::newRow("JPEG, CR2 and XMP, one of two selected")
        << 0 << L({"IMG_1.jpg", "IMG_1.CR2", "IMG_1.xmp", "IMG_2.jpg", "IMG_2.nef"}) << S("IMG_1.jpg|p|1|2")
        << true
        << L({"p01.jpg=IMG_1.jpg", "p01.CR2=IMG_1.CR2", "p01.xmp=IMG_1.xmp", "IMG_2.jpg", "IMG_2.nef"})
        << none;
    QTest::newRow("the same without companions")
        << 0 << L({"IMG_1.jpg", "IMG_1.CR2", "IMG_1.xmp", "IMG_2.jpg", "IMG_2.nef"}) << S("IMG_1.jpg|p|1|2")
        << false << L({"p01.jpg=IMG_1.jpg", "IMG_1.CR2", "IMG_1.xmp", "IMG_2.jpg", "IMG_2.nef"}) << none;
    // The extension is matched in any case and copied as written: a.Nef becomes x7.Nef. A text
    // file, a second extension after ".jpg" and a TIFF are no companions and stay.
    QTest::newRow("every RAW extension, in any case, each its own as written")
        << 0
        << L({"a.jpg", "a.cr2", "a.CR3", "a.Nef", "a.arw", "a.RAF", "a.orf", "a.rw2", "a.dng", "a.PEF",
              "a.srw", "a.txt", "a.jpg.txt", "a.tif"})
        << S("a.jpg|x|7|1") << true
        << L({"x7.jpg=a.jpg", "x7.cr2=a.cr2", "x7.CR3=a.CR3", "x7.Nef=a.Nef", "x7.arw=a.arw", "x7.RAF=a.RAF",
              "x7.orf=a.orf", "x7.rw2=a.rw2", "x7.dng=a.dng", "x7.PEF=a.PEF", "x7.srw=a.srw", "a.txt",
              "a.jpg.txt", "a.tif"})
        << none;
    // A sidecar may carry the picture's full name, extension included. IMG_1.jpeg.XMP has the full
    // name of another file, and IMG_10.jpg merely begins alike, so both stay.
    QTest::newRow("a sidecar of the full name")
        << 0 << L({"IMG_1.jpg", "IMG_1.jpg.xmp", "IMG_1.jpeg.XMP", "IMG_10.jpg"}) << S("IMG_1.jpg|p|1|2")
        << true << L({"p01.jpg=IMG_1.jpg", "p01.jpg.xmp=IMG_1.jpg.xmp", "IMG_1.jpeg.XMP", "IMG_10.jpg"})
        << none;
    // With this kind a .jpeg picture becomes .jpg. The sidecar has the picture's name inside its
    // own and must follow, or the two would no longer match.
    QTest::newRow("a .jpeg picture: its sidecar takes the new extension")
        << 0 << L({"b.jpeg", "b.jpeg.xmp", "b.ORF"}) << S("all|p|1|1") << true
        << L({"p1.jpg=b.jpeg", "p1.jpg.xmp=b.jpeg.xmp", "p1.ORF=b.ORF"}) << none;
    // Starting at 2, each name moves onto the next picture's: 1.dng wants 2.dng while that file
    // still exists. Companions therefore need the temporary names as much as pictures do.
    QTest::newRow("in place, every file selected, names crossing")
        << 0 << L({"1.jpg", "1.dng", "1.jpg.xmp", "2.jpg", "2.dng", "2.xmp", "3.jpg"}) << S("all||2|1")
        << true
        << L({"2.jpg=1.jpg", "2.dng=1.dng", "2.jpg.xmp=1.jpg.xmp", "3.jpg=2.jpg", "3.dng=2.dng",
              "3.xmp=2.xmp", "4.jpg=3.jpg"})
        << none;
    // p01.CR2 belongs to no selected picture and so will not move out of the way. One held name
    // stops the whole run, and IMG_2.jpg keeps its name too.
    QTest::newRow("a companion's new name held outside the run: refused, nothing renamed")
        << 0 << L({"IMG_1.jpg", "IMG_1.CR2", "IMG_2.jpg", "p01.CR2"}) << S("IMG_1.jpg,IMG_2.jpg|p|1|2")
        << true << L({"IMG_1.jpg", "IMG_1.CR2", "IMG_2.jpg", "p01.CR2"}) << S("p01.CR2");
    QTest::newRow("a companion's new name held by a folder")
        << 0 << L({"IMG_1.jpg", "IMG_1.xmp", "p01.xmp/"}) << S("all|p|1|2") << true
        << L({"IMG_1.jpg", "IMG_1.xmp", "p01.xmp/"}) << S("p01.xmp");
    // Both pictures have the stem IMG_1, so the owner of IMG_1.CR2 cannot be told. That only one
    // of them is selected does not settle it.
    QTest::newRow("two pictures claim one companion: refused, nothing renamed")
        << 0 << L({"IMG_1.jpg", "IMG_1.jpeg", "IMG_1.CR2"}) << S("IMG_1.jpg|p|1|2") << true
        << L({"IMG_1.jpg", "IMG_1.jpeg", "IMG_1.CR2"}) << S("IMG_1.CR2");
    QTest::newRow("one an unselected picture claims too")
        << 0 << L({"IMG_1.jpg", "IMG_1.jpeg", "IMG_1.xmp", "other.jpg"}) << S("IMG_1.jpeg|p|1|2") << true
        << L({"IMG_1.jpg", "IMG_1.jpeg", "IMG_1.xmp", "other.jpg"}) << S("IMG_1.xmp");
    QTest::newRow("an unselected picture's companions stay with it")
        << 0 << L({"a.jpg", "a.CR2", "b.jpg", "b.CR2"}) << S("b.jpg|p|1|1") << true
        << L({"a.jpg", "a.CR2", "p1.jpg=b.jpg", "p1.CR2=b.CR2"}) << none;
    // The picture's new name is 1 + 250 + 4 = 255 characters, just within the usual limit. The
    // sidecar's ".xmp" makes it 259, so the companion alone causes the refusal.
    QTest::newRow("a companion's new name too long: refused, nothing renamed")
        << 0 << L({"a.jpg", "a.jpg.xmp"}) << (S("all||1|1|") + QString(250, QLatin1Char('t'))) << true
        << L({"a.jpg", "a.jpg.xmp"}) << S("a.jpg.xmp");
    // The kinds of several formats (" RAW" 12, " 写真すべて" 13): each file keeps its own
    // extension as written, in its temporary name too; with the companions along, a listed
    // RAW file goes with its selected picture of the same stem and takes no number, and one
    // without its picture is numbered itself.
    const QStringList photos =
        L({"IMG_1.CR2", "IMG_1.HEIC", "IMG_1.xmp", "IMG_2.jpeg", "IMG_3.CR2", "IMG_4.png"});
    // Four numbers for five listed files: IMG_1.CR2 goes with IMG_1.HEIC under 1, while IMG_3.CR2
    // has no picture beside it and takes 3 itself.
    QTest::newRow("every picture, along: the RAW of a picture goes with it")
        << 13 << photos << S("all|p|1|1") << true
        << L({"p1.HEIC=IMG_1.HEIC", "p1.CR2=IMG_1.CR2", "p1.xmp=IMG_1.xmp", "p2.jpeg=IMG_2.jpeg",
              "p3.CR2=IMG_3.CR2", "p4.png=IMG_4.png"})
        << none;
    // Without companions the RAW and the HEIC of one stem take 1 and 2, and the XMP file, which is
    // not in the list, stays where it is.
    QTest::newRow("every picture, alone: each file its own number")
        << 13 << photos << S("all|p|1|1") << false
        << L({"p1.CR2=IMG_1.CR2", "p2.HEIC=IMG_1.HEIC", "IMG_1.xmp", "p3.jpeg=IMG_2.jpeg", "p4.CR2=IMG_3.CR2",
              "p5.png=IMG_4.png"})
        << none;
    // The RAW file is in the list but not selected, and still goes along, as a companion depends
    // on its picture and not on the selection.
    QTest::newRow("every picture, along, only the picture selected: its RAW goes too")
        << 13 << photos << S("IMG_1.HEIC|p|1|1") << true
        << L({"p1.HEIC=IMG_1.HEIC", "p1.CR2=IMG_1.CR2", "p1.xmp=IMG_1.xmp", "IMG_2.jpeg", "IMG_3.CR2",
              "IMG_4.png"})
        << none;
    // The HEIC file is not selected, so the RAW file has no selected picture to follow; it takes
    // number 1 and the HEIC file stays.
    QTest::newRow("every picture, along, a RAW selected without its picture: numbered itself")
        << 13 << L({"IMG_1.CR2", "IMG_1.HEIC", "IMG_2.png"}) << S("IMG_1.CR2,IMG_2.png|p|1|1") << true
        << L({"p1.CR2=IMG_1.CR2", "IMG_1.HEIC", "p2.png=IMG_2.png"}) << none;
    QTest::newRow("every picture, along, two pictures of one stem: refused, nothing renamed")
        << 13 << L({"IMG_1.CR2", "IMG_1.HEIC", "IMG_1.jpg"}) << S("all|p|1|1") << true
        << L({"IMG_1.CR2", "IMG_1.HEIC", "IMG_1.jpg"}) << S("IMG_1.CR2");
    // The kinds of several formats keep .jpeg as it is, unlike the JPEG kind above, so the
    // sidecar's inner extension stays as well.
    QTest::newRow("every picture: a .jpeg stays .jpeg, its sidecar with it")
        << 13 << L({"b.jpeg", "b.jpeg.xmp", "c.TIFF"}) << S("all|p|1|1") << true
        << L({"p1.jpeg=b.jpeg", "p1.jpeg.xmp=b.jpeg.xmp", "p2.TIFF=c.TIFF"}) << none;
    // The numbers run on across the extensions. 1.jpg gets the name it has, 1.png wants 2.png,
    // which is still held, and 2.png moves on to 3.png.
    QTest::newRow("every picture, in place, new names crossing the old ones")
        << 13 << L({"1.jpg", "1.png", "2.png"}) << S("all||1|1") << false
        << L({"1.jpg=1.jpg", "2.png=1.png", "3.png=2.png"}) << none;
    // 4.jpg is not of this kind and stays; it does not stand in the way of 4.dng, since the
    // extension is part of the name.
    QTest::newRow("RAW, along, in place: each sidecar with its RAW, names crossing")
        << 12 << L({"1.CR2", "1.xmp", "2.nef", "2.nef.xmp", "3.dng", "4.jpg"}) << S("all||2|1") << true
        << L({"2.CR2=1.CR2", "2.xmp=1.xmp", "3.nef=2.nef", "3.nef.xmp=2.nef.xmp", "4.dng=3.dng", "4.jpg"})
        << none;
  }

  void companions() {
    QFETCH(int, kind);
    QFETCH(QStringList, before);
    QFETCH(QString, how);
    QFETCH(bool, along);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    TestDir dir;
    rbtest::Populate(dir, before);
    Window win;
    // The menu item is triggered before run(), so that the folder is listed by the right kind when
    // the names are selected.
    if (kind != 0) win.w.Kaku->Item(kind)->trigger();
    win.run(dir.path(), how, false, along);
    const QStringList texts = win.messages.texts();
    if (message.isEmpty()) {
      QCOMPARE(texts, QStringList());
    } else {
      // A refusal is one message. It must name the file in question and also say that no name was
      // changed, which the folder check then confirms.
      QCOMPARE(texts.size(), 1);
      QVERIFY2(texts[0].contains(message) && texts[0].contains(S("名前は一つも変更していません")),
               qPrintable(texts[0]));
    }
    rbtest::VerifyFolder(dir, after);
    // A refused run has renamed nothing, so there is nothing to undo.
    if (!message.isEmpty()) return;
    // The undo brings every companion back with its picture.
    win.messages.answerNext(QStringLiteral("undo"), rb::Captions::Yes);
    win.w.FileUndo->trigger();
    rbtest::VerifyFolder(dir, before);
  }

  // Companions with the dates: each goes with its picture wherever the date puts it; the
  // preview lists them under it.
  void companionsFollowTheirPictureInTakenOrder() {
    TestDir dir;
    Made made;
    MakePictures(dir, L({"a.jpg@t:2024:05:01 12:00:00", "b.jpg@t:2024:05:01 11:00:00"}), made);
    dir.write(QStringLiteral("a.CR2"), "raw of a");
    dir.write(QStringLiteral("b.jpg.xmp"), "sidecar of b");
    // The companions are entered beside the pictures so that VerifyPictures() has their contents
    // to look for.
    made.contents.insert(QStringLiteral("a.CR2"), "raw of a");
    made.contents.insert(QStringLiteral("b.jpg.xmp"), "sidecar of b");
    Window win;
    win.choose(true, true);
    win.w.SetRightFolder(dir.path());
    win.selectInFile2(S("all"));
    win.numbering(S("p"), S("1"), S("1"));
    QPointer<rb::rename::FrmPreview> preview = OpenPreview(win);
    QVERIFY(preview);
    using C = rb::rename::PreviewModel::Column;
    QStringList rows;
    for (int r = 0; r < preview->model().rowCount(); ++r)
      rows << preview->model().text(r, C::OldName) + QLatin1Char('>') + preview->model().text(r, C::NewName);
    // A companion comes right below its picture, indented and marked, and the pairs stand in date
    // order: b at 11:00 before a at 12:00.
    QCOMPARE(rows, L({"b.jpg>p1.jpg", "　└ b.jpg.xmp>p1.jpg.xmp", "a.jpg>p2.jpg", "　└ a.CR2>p2.CR2"}));
    // The summary counts companions as files, two pictures and two companions, although they take
    // no numbers.
    QVERIFY(preview->LblSummary->text().contains(S("4 個のファイル")));
    QTest::mouseClick(preview->CmdHenkan, Qt::LeftButton);
    QTRY_VERIFY(!preview);
    QCOMPARE(win.messages.texts(), QStringList());
    VerifyPictures(dir, made, L({"p1.jpg=b.jpg", "p1.jpg.xmp=b.jpg.xmp", "p2.jpg=a.jpg", "p2.CR2=a.CR2"}));
    QCOMPARE(win.w.TextKaishibangou->Text(), S("3"));  // companions take no number of their own
  }

  // The preview tells every refusal before anything is done: the picture whose companion
  // another picture could own, and the companion whose new name is held; 変換 is off.
  void previewShowsWhatCompanionsRefuse() {
    TestDir dir;
    // Three cases side by side: a.jpg and a.jpeg both claim a.CR2, b.xmp would become the p2.xmp
    // already there, and c.jpg has nothing against it.
    rbtest::Populate(dir, L({"a.jpg", "a.jpeg", "a.CR2", "b.jpg", "b.xmp", "p2.xmp", "c.jpg"}));
    Window win;
    win.choose(false, true);
    win.w.SetRightFolder(dir.path());
    win.selectInFile2(S("a.jpg,b.jpg,c.jpg"));
    win.numbering(S("p"), S("1"), S("1"));
    QPointer<rb::rename::FrmPreview> preview = OpenPreview(win);
    QVERIFY(preview);
    using C = rb::rename::PreviewModel::Column;
    const rb::rename::PreviewModel &model = preview->model();
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
      rows << model.text(r, C::OldName) +
                  (model.isRefused(r) ? S(" refused: ") + model.text(r, C::Reason) : QString());
    // Three pictures and one companion. a.CR2 gets no row, as its owner is not settled, and is
    // named in the reason given for a.jpg.
    QCOMPARE(rows.size(), 4);
    QVERIFY2(rows[0].startsWith(S("a.jpg refused: ")) && rows[0].contains(S("a.CR2")), qPrintable(rows[0]));
    QCOMPARE(rows[1], S("b.jpg"));
    // The refusal sits on the companion's row, so b.jpg above it is shown without one.
    QVERIFY2(rows[2].startsWith(S("　└ b.xmp refused: ")) && rows[2].contains(S("p2.xmp")),
             qPrintable(rows[2]));
    QCOMPARE(rows[3], S("c.jpg"));
    // One refused row is enough to turn the button off, though c.jpg could be renamed.
    QVERIFY(!preview->CmdHenkan->isEnabled());
    preview->close();
    rbtest::VerifyFolder(dir, L({"a.jpg", "a.jpeg", "a.CR2", "b.jpg", "b.xmp", "p2.xmp", "c.jpg"}));
  }

  // On a FAT volume .CR2 and .cr2 are one name: an in-place run whose new names meet the
  // old ones in another case still goes through the temporary names, nothing lost.
  void companionsOnFat() {
    rbtest::TestVolume fat(rbtest::TestVolume::Fat, 4096);
    if (!fat.ok()) QSKIP(qPrintable(fat.reason()));
    const QStringList before = L({"1.jpg", "1.CR2", "2.jpg", "2.cr2", "2.XMP"});
    // The files are written one by one on the volume, and below they are read back the same way,
    // since the folder helpers used elsewhere take a TestDir.
    for (const QString &name : before) {
      QFile f(fat.path() + QLatin1Char('/') + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(rbtest::ContentFor(name));
    }
    Window win;
    // Starting at 2, 1.CR2 wants 2.CR2, which on this volume is the same name as the 2.cr2 still
    // waiting to move.
    win.run(fat.path(), S("all||2|1"), false, true);
    QCOMPARE(win.messages.texts(), QStringList());
    // The map goes from the name in its exact case to the checksum, so an extension whose case was
    // changed fails just as a lost or exchanged content does.
    QMap<QString, QByteArray> expected;
    for (const auto &[now, was] :
         std::initializer_list<std::pair<const char *, const char *>>{{"2.jpg", "1.jpg"},
                                                                      {"2.CR2", "1.CR2"},
                                                                      {"3.jpg", "2.jpg"},
                                                                      {"3.cr2", "2.cr2"},
                                                                      {"3.XMP", "2.XMP"}})
      expected.insert(S(now), rbtest::Checksum(rbtest::ContentFor(S(was))));
    QMap<QString, QByteArray> actual;
    // All files of the volume are read and not just the expected ones, so a temporary name left
    // behind would show as an extra entry.
    for (const QString &n : QDir(fat.path()).entryList(QDir::Files)) {
      QFile f(fat.path() + QLatin1Char('/') + n);
      QVERIFY(f.open(QIODevice::ReadOnly));
      actual.insert(n, rbtest::Checksum(f.readAll()));
    }
    QCOMPARE(actual, expected);
  }
};

RBTEST_MAIN(TestNumberOrder)
#include "test_numberorder.moc"
