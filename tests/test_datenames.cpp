// The date in the name, the number per day and the cameras' clocks through the real main
// window on real folders of JPEGs with EXIF blocks (dates, maker, model, serial) written by
// the test: the menu and its settings, the renames direct and in place with their undo, the
// camera clock dialog through its seam and for real, the corrections remembered, the
// preview and the help. Every rename checks the whole folder afterwards by checksum.
#include "ExifJpeg.h"
#include "FolderContents.h"
#include "LocalTimes.h"
#include "MadeFiles.h"
#include "MainWindowFixture.h"
#include "RecordingClocks.h"
#include "platform/StateFiles.h"
#include "rename/FrmCameraClock.h"
#include "rename/FrmPictureTime.h"
#include "rename/FrmPreview.h"
#include "rename/LocalClock.h"
#include "rename/PreviewModel.h"
#include "toolkit/Question.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>

using rbtest::L;
using rbtest::Made;
using rbtest::RecordingClocks;
using rbtest::S;
using rbtest::TestDir;
using rbtest::VerifyPictures;

namespace {

// "name|what|make|model|serial": "t:2024:05:01 10:00:00" an EXIF date taken, "d:…" only a
// date digitised, "m:2024-05-01 10:00:00" no EXIF block and that modified time; the
// camera's parts of the block ("" leaves a tag out; by default TestCam, Model 1). A spec
// without "|" is a file of plain content (a RAW file, a sidecar). Every file without a
// modified time of its own is given 2000-01-01.
void MakePictures(const TestDir &dir, const QStringList &specs, Made &made) {
  quint32 seed = 0;
  for (const QString &spec : specs) {
    const QStringList p = spec.split(QLatin1Char('|'));
    const QString &name = p[0];
    QByteArray content = "content of " + name.toUtf8();
    QString modified = S("2000-01-01 00:00:00");
    if (p.size() > 1) {
      const QString kind = p[1].section(QLatin1Char(':'), 0, 0), value = p[1].section(QLatin1Char(':'), 1);
      const QByteArray jpeg = rbtest::smallJpeg(++seed);
      content = jpeg;
      rbtest::ExifFields f;
      if (p.size() > 2) f.make = p[2].toStdString();
      if (p.size() > 3) f.model = p[3].toStdString();
      if (p.size() > 4) f.serial = p[4].toStdString();
      if (kind == QLatin1String("t")) {
        f.original = value.toStdString();
        content = rbtest::jpegWithExif(jpeg, f);
      } else if (kind == QLatin1String("d")) {
        f.digitized = value.toStdString();
        content = rbtest::jpegWithExif(jpeg, f);
      } else {
        modified = value;
      }
    }
    QFile file(dir.write(name, content));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(rbtest::LocalTime(modified), QFileDevice::FileModificationTime));
    made.contents.insert(name, content);
  }
}

// Runs `act` on the modal dialog of type D once it is up: the window may read its files
// first, yielding to the event loop meanwhile.
template <class D>
void WhenUp(QObject *context, std::function<void(D *)> act) {
  QTimer::singleShot(10, context, [context, act] {
    if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget()))
      act(d);
    else
      WhenUp<D>(context, act);
  });
}

// Text typed as a user does: ASCII by its keys, the rest through the input method, as
// Japanese text is.
void Type(QWidget *box, const QString &text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClicks(box, QString(c));
      continue;
    }
    QInputMethodEvent typed;
    typed.setCommitString(QString(c));
    QApplication::sendEvent(box, &typed);
  }
}

// The cell typed into as a user does: opened for editing, its text replaced, Return.
void TypeInto(QTableWidget *list, int row, int column, const QString &text) {
  list->setCurrentCell(row, column);
  list->editItem(list->item(row, column));
  for (QLineEdit *editor : list->viewport()->findChildren<QLineEdit *>()) {
    if (!editor->isVisible()) continue;  // one closed before, not deleted yet
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    Type(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // Return hands the text to the cell once the event loop comes round.
  QTRY_COMPARE(list->item(row, column)->text(), text);
}

QStringList NamesOf(const QStringList &specs) {
  QStringList names;
  for (const QString &s : specs) names << s.section(QLatin1Char('|'), 0, 0);
  return names;
}

// The clock dialog's double, made before the window that is handed it.
struct ClockScript {
  RecordingClocks clocks;
};

struct Window : ClockScript, rbtest::LoadedWindow {
  Window() : LoadedWindow(rbtest::BuildReader(), {}, &clocks) { w.Form_Shown(); }

  // "fields", "perday", "taken", "companions": the numbering menu's checks.
  void choose(const QString &menu) {
    w.Bangou->Item(menu.contains(QLatin1String("taken")) ? 1 : 0)->trigger();
    const auto set = [&](QAction *item, const char *word) {
      if (item->isChecked() != menu.contains(QLatin1String(word))) item->trigger();
    };
    set(w.BangouRaw, "companions");
    set(w.BangouDateFields, "fields");
    set(w.BangouPerDay, "perday");
  }

  // The clock dialog asked for on the right list and answered: "camera=+1:00:00" typed, or
  // "camera@picture=2024-05-01 10:01:00" set from a picture.
  void setClocks(const QStringList &settings) {
    QList<RecordingClocks::Setting> script;
    for (const QString &s : settings) {
      // The value after the last "=": a camera's name may hold one.
      const QString camera = s.section(QLatin1Char('='), 0, -2), value = s.section(QLatin1Char('='), -1);
      if (camera.contains(QLatin1Char('@')))
        script << RecordingClocks::fromPicture(camera.section(QLatin1Char('@'), 0, 0),
                                               camera.section(QLatin1Char('@'), 1), rbtest::LocalTime(value));
      else
        script << RecordingClocks::typed(camera, value);
    }
    clocks.answerNext(script);
    w.BangouClocks->trigger();
  }

  // "select|head|start|digits[|tail]", then 変換.
  void rename(const QString &how) {
    const QStringList p = how.split(QLatin1Char('|'));
    w.Files2.Refresh();
    selectInFile2(p[0]);
    numbering(p[1], p[2], p[3]);
    w.TextRear->setText(p.value(4));
    QTest::mouseClick(w.CmdRename, Qt::LeftButton);
  }
};

const QString NoDay = S("日ごとに番号を振り直すには、ヘッドかテイルに {DD} などの日付が要ります。");

// Two cameras in one folder, the Nikon's clock an hour behind: only set right do their
// pictures interleave.
const QStringList TwoCameras = L({"IMG_0001.jpg|t:2024:05:01 10:00:00|Canon|Canon EOS R5|012345",
                                  "IMG_0002.jpg|t:2024:05:01 10:02:00|Canon|Canon EOS R5|012345",
                                  "DSC_0001.jpg|t:2024:05:01 09:01:00|NIKON CORPORATION|NIKON Z 9",
                                  "DSC_0002.jpg|t:2024:05:01 09:03:00|NIKON CORPORATION|NIKON Z 9"});
const QString Nikon = S("NIKON Z 9");
const QString Canon = S("Canon EOS R5（製造番号 012345）");

}  // namespace

class TestDateNames : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    rbtest::ClearStoredFolders();
    QDir(rb::platform::stateFolder()).removeRecursively();
  }

  // ---- the renames ----

  void rename_data() {
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("clocks");  // set through the dialog before the run
    QTest::addColumn<QString>("how");         // "select|head|start|digits[|tail]"
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message");  // the one message shown, or empty
    QTest::addColumn<QString>("next");     // the start number box afterwards
    const QStringList none;
    const QStringList twoDays =
        L({"a.jpg|t:2024:05:01 10:00:00", "b.jpg|t:2024:05:02 11:30:45", "c.jpg|d:2024:05:02 12:00:00"});
    QTest::newRow("fields in the head")
        << twoDays << S("fields") << none << S("all|{YYYY}{MM}{DD}_|1|3")
        << L({"20240501_001.jpg=a.jpg", "20240502_002.jpg=b.jpg", "20240502_003.jpg=c.jpg"}) << QString()
        << S("4");
    QTest::newRow("fields in the tail, some selected")
        << twoDays << S("fields") << none << S("a.jpg,b.jpg|trip|1|2|_{YY}{MM}{DD}-{hh}{mm}{ss}")
        << L({"trip01_240501-100000.jpg=a.jpg", "trip02_240502-113045.jpg=b.jpg", "c.jpg"}) << QString()
        << S("3");
    QTest::newRow("the menu off: braces kept as typed")
        << twoDays << QString() << none << S("all|{YYYY}{MM}{DD}_|1|1|_{カメラ}")
        << L({"{YYYY}{MM}{DD}_1_{カメラ}.jpg=a.jpg", "{YYYY}{MM}{DD}_2_{カメラ}.jpg=b.jpg",
              "{YYYY}{MM}{DD}_3_{カメラ}.jpg=c.jpg"})
        << QString() << S("4");
    QTest::newRow("an unknown field stays as typed")
        << twoDays << S("fields") << none << S("a.jpg|{foo}{DD}-|7|1|{Date}")
        << L({"{foo}01-7{Date}.jpg=a.jpg", "b.jpg", "c.jpg"}) << QString() << S("8");
    QTest::newRow("the camera: a slash in the model, a picture without one")
        << L({"a.jpg|t:2024:05:01 10:00:00|Canon|EOS 5D/Mark IV", "b.jpg|t:2024:05:01 11:00:00|Canon|"})
        << S("fields") << none << S("all|{カメラ}_|1|3")
        << L({"EOS 5D_Mark IV_001.jpg=a.jpg", "不明_002.jpg=b.jpg"}) << QString() << S("3");
    QTest::newRow("no EXIF: the modified time")
        << L({"a.jpg|m:2023-12-31 22:15:00", "b.jpg|t:2024:01:01 08:00:00"}) << S("fields taken") << none
        << S("all|{YYYY}{MM}{DD}-{hh}{mm}_|1|1")
        << L({"20231231-2215_1.jpg=a.jpg", "20240101-0800_2.jpg=b.jpg"}) << QString() << S("3");
    QTest::newRow("per day across three days, in place, new names crossing the old")
        << L({"20240501_002.jpg|t:2024:05:01 09:00:00", "20240501_001.jpg|t:2024:05:01 10:00:00",
              "x.jpg|t:2024:05:02 08:00:00", "w.jpg|t:2024:05:02 09:00:00", "y.jpg|t:2024:05:03 07:00:00",
              "z.jpg|t:2024:05:03 08:00:00", "v.jpg|t:2024:05:03 09:00:00"})
        << S("fields perday taken") << none << S("all|{YYYY}{MM}{DD}_|1|3")
        << L({"20240501_001.jpg=20240501_002.jpg", "20240501_002.jpg=20240501_001.jpg",
              "20240502_001.jpg=x.jpg", "20240502_002.jpg=w.jpg", "20240503_001.jpg=y.jpg",
              "20240503_002.jpg=z.jpg", "20240503_003.jpg=v.jpg"})
        << QString() << S("4");
    QTest::newRow("per day by name: each day counts on where it left off")
        << L({"a.jpg|t:2024:05:02 10:00:00", "b.jpg|t:2024:05:01 10:00:00", "c.jpg|t:2024:05:02 09:00:00"})
        << S("fields perday") << none << S("all|{MM}{DD}-|5|2")
        << L({"0502-05.jpg=a.jpg", "0501-05.jpg=b.jpg", "0502-06.jpg=c.jpg"}) << QString() << S("7");
    QTest::newRow("per day, the companions with their pictures")
        << L({"a.jpg|t:2024:05:01 10:00:00", "a.CR2", "a.jpg.xmp", "b.jpg|t:2024:05:02 10:00:00", "b.NEF"})
        << S("fields perday taken companions") << none << S("all|{YYYY}{MM}{DD}_|1|3")
        << L({"20240501_001.jpg=a.jpg", "20240501_001.CR2=a.CR2", "20240501_001.jpg.xmp=a.jpg.xmp",
              "20240502_001.jpg=b.jpg", "20240502_001.NEF=b.NEF"})
        << QString() << S("2");
    QTest::newRow("per day without a day field: refused, nothing renamed")
        << twoDays << S("fields perday taken") << none << S("all|{YYYY}{MM}_|1|3") << NamesOf(twoDays)
        << NoDay << S("1");
    QTest::newRow("two cameras, their clocks as they were")
        << TwoCameras << S("taken") << none << S("all|p|1|1")
        << L({"p1.jpg=DSC_0001.jpg", "p2.jpg=DSC_0002.jpg", "p3.jpg=IMG_0001.jpg", "p4.jpg=IMG_0002.jpg"})
        << QString() << S("5");
    QTest::newRow("two cameras interleaved once one is set right by +1:00:00")
        << TwoCameras << S("taken") << QStringList{Nikon + S("=+1:00:00")} << S("all|p|1|1")
        << L({"p1.jpg=IMG_0001.jpg", "p2.jpg=DSC_0001.jpg", "p3.jpg=IMG_0002.jpg", "p4.jpg=DSC_0002.jpg"})
        << QString() << S("5");
    QTest::newRow("a correction set from a picture: the order and the names' times")
        << TwoCameras << S("fields taken") << QStringList{Nikon + S("@DSC_0002.jpg=2024-05-01 10:03:00")}
        << S("all|{hh}{mm}_|1|1")
        << L({"1000_1.jpg=IMG_0001.jpg", "1001_2.jpg=DSC_0001.jpg", "1002_3.jpg=IMG_0002.jpg",
              "1003_4.jpg=DSC_0002.jpg"})
        << QString() << S("5");
    QTest::newRow("a correction across midnight moves the day and its numbers")
        << L({"a.jpg|t:2024:05:01 23:30:00|Canon|R5", "b.jpg|t:2024:05:02 08:00:00|Sony|A7"})
        << S("fields perday taken") << L({"Canon R5=+1:00:00"}) << S("all|{MM}{DD}_|1|2")
        << L({"0502_01.jpg=a.jpg", "0502_02.jpg=b.jpg"}) << QString() << S("3");
    QTest::newRow("two bodies of one model told apart by their serials")
        << L({"a.jpg|t:2024:05:01 10:00:00|Canon|R5|111", "b.jpg|t:2024:05:01 10:30:00|Canon|R5|222",
              "c.jpg|t:2024:05:01 11:00:00|Canon|R5|111"})
        << S("taken") << L({"Canon R5（製造番号 222）=-1:00:00"}) << S("all|p|1|1")
        << L({"p1.jpg=b.jpg", "p2.jpg=a.jpg", "p3.jpg=c.jpg"}) << QString() << S("4");
  }

  void rename() {
    QFETCH(QStringList, pictures);
    QFETCH(QString, menu);
    QFETCH(QStringList, clocks);
    QFETCH(QString, how);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    QFETCH(QString, next);
    TestDir dir;
    Made made;
    MakePictures(dir, pictures, made);
    Window win;
    win.choose(menu);
    win.w.SetRightFolder(dir.path());
    if (!clocks.isEmpty()) win.setClocks(clocks);
    QCOMPARE(win.clocks.faults(), QStringList());
    win.rename(how);
    QCOMPARE(win.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    VerifyPictures(dir, made, after);
    QCOMPARE(win.w.TextKaishibangou->Text(), next);
    if (!message.isEmpty()) return;
    // The journal knows the run by its names: every file back under its own.
    win.messages.answerNext(S("undo"), rb::Captions::Yes);
    win.w.FileUndo->trigger();
    VerifyPictures(dir, made, NamesOf(pictures));
  }

  // ---- the menu and its settings ----

  // Stored by the two exits that store the folders, not by the close box; a value missing
  // or garbage reads as off.
  void checksRemembered_data() {
    QTest::addColumn<QString>("stored");  // "DateFields,NumberPerDay" before the start; "-" none
    QTest::addColumn<bool>("startsOn");   // both
    QTest::addColumn<QString>("way");     // how the program is left after checking both
    QTest::addColumn<QString>("after");   // stored afterwards
    QTest::newRow("first start, 終了") << "-" << false << "button"
                                       << "1,1";
    QTest::newRow("first start, 終了(&X)") << "-" << false << "menu"
                                           << "1,1";
    QTest::newRow("first start, close box") << "-" << false << "close"
                                            << ",";
    QTest::newRow("stored on, close box keeps them") << "1,1" << true << "close"
                                                     << "1,1";
    QTest::newRow("garbage reads as off") << "yes,on" << false << "close"
                                          << "yes,on";
  }

  void checksRemembered() {
    QFETCH(QString, stored);
    QFETCH(bool, startsOn);
    QFETCH(QString, way);
    QFETCH(QString, after);
    if (stored != QLatin1String("-")) {
      rbtest::Store(S("setting/DateFields"), stored.section(QLatin1Char(','), 0, 0));
      rbtest::Store(S("setting/NumberPerDay"), stored.section(QLatin1Char(','), 1));
    }
    {
      Window win;
      rb::MainFormRenbanker &w = win.w;
      QCOMPARE(w.BangouDateFields->isChecked(), startsOn);
      QCOMPARE(w.BangouPerDay->isChecked(), startsOn);
      win.choose(S("fields perday"));
      rbtest::Leave(w, way);
      QVERIFY(!w.isVisible());
      QCOMPARE(win.messages.texts(), QStringList());
    }
    QCOMPARE(rbtest::Stored(S("setting/DateFields")) + QLatin1Char(',') +
                 rbtest::Stored(S("setting/NumberPerDay")),
             after);
    Window next;
    QCOMPARE(next.w.BangouDateFields->isChecked(), after == QLatin1String("1,1"));
    QCOMPARE(next.w.BangouPerDay->isChecked(), after == QLatin1String("1,1"));
  }

  // The head box takes room for the fields while they are on; off again, it keeps what it
  // holds and takes no more, and RESET brings back its 15 characters.
  void headRoomForTheFields() {
    Window win;
    rb::MainFormRenbanker &w = win.w;
    const QString head = S("{YYYY}-{MM}-{DD} 旅行 ");
    Type(w.TextFileHead, head);
    QCOMPARE(w.TextFileHead->Text(), head.left(15));
    w.TextFileHead->clear();
    win.choose(S("fields"));
    Type(w.TextFileHead, head);
    QCOMPARE(w.TextFileHead->Text(), head);
    win.choose(QString());
    QCOMPARE(w.TextFileHead->Text(), head);
    Type(w.TextFileHead, S("x"));
    QCOMPARE(w.TextFileHead->Text(), head);
    QTest::mouseClick(w.CmdKaishibanReset, Qt::LeftButton);
    Type(w.TextFileHead, head);
    QCOMPARE(w.TextFileHead->Text(), head.left(15));
  }

  // ---- the cameras' clocks ----

  // The dialog lists each camera of the right list's files once (by maker, model and
  // serial) with its pictures and the first and last date it took, through the readers.
  void dialogListsTheCameras() {
    TestDir dir;
    Made made;
    MakePictures(dir,
                 L({"a.jpg|t:2024:05:01 10:00:00|Canon|Canon EOS R5|012345",
                    "b.jpg|d:2024:04:30 09:00:00|Canon|Canon EOS R5|012345", "c.jpg|m:2024-06-01 10:00:00",
                    "d.jpg|t:2024:05:03 12:00:00|NIKON CORPORATION|NIKON Z 9",
                    "e.jpg|t:2024:05:04 12:00:00|Canon|Canon EOS R5"}),
                 made);
    Window win;
    win.w.SetRightFolder(dir.path());
    win.clocks.cancelNext();
    win.w.BangouClocks->trigger();
    QCOMPARE(win.clocks.faults(), QStringList());
    QCOMPARE(win.clocks.asked.size(), 1);
    const rb::rename::ClockRequest &asked = win.clocks.asked[0];
    QCOMPARE(RecordingClocks::rows(asked),
             L({"Canon EOS R5: 1", "Canon EOS R5（製造番号 012345）: 2", "NIKON Z 9: 1"}));
    const rb::rename::CameraRow &r5 = asked.files.cameras[1];
    QCOMPARE(r5.camera.serial, S("012345"));
    QCOMPARE(rb::rename::DateText(*r5.firstNs), S("2024/04/30 09:00:00"));
    QCOMPARE(rb::rename::DateText(*r5.lastNs), S("2024/05/01 10:00:00"));
    QVERIFY(asked.corrections.empty());
    QCOMPARE(win.messages.texts(), QStringList());
    // Cancelled, nothing is stored.
    QVERIFY(rbtest::StoredKeys(S("clock")).isEmpty());
    // A folder of pictures without a camera has nothing to set right, and says so.
    TestDir plain;
    MakePictures(plain, L({"x.jpg|m:2024-06-01 10:00:00"}), made);
    win.w.SetRightFolder(plain.path());
    win.w.BangouClocks->trigger();
    QCOMPARE(win.clocks.asked.size(), 1);
    QCOMPARE(
        win.messages.texts(),
        QStringList{S("右の一覧のファイルには、撮ったカメラ（メーカーや機種）を記録した写真がありません。")});
  }

  // What cannot be taken is told, naming the camera, and the corrections stay as they were.
  void dialogRefusals_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("message");
    QTest::newRow("a correction that is no time")
        << QStringList{Nikon + S("=+1 hour")}
        << S("「NIKON Z 9」の時計のずれ「+1 hour」を読めません（±[日数] 時:分:秒 の形で入力して"
             "ください。例：+1:00:00、-0:00:30、+2 03:00:00。36500 日までです）。時計合わせは変えていません");
    QTest::newRow("a picture of another camera")
        << QStringList{Nikon + S("@IMG_0001.jpg=2024-05-01 10:00:00")}
        << S("「IMG_0001.jpg」は「NIKON Z 9」の撮影日時を持つ写真ではないため、時計合わせに使えません。"
             "時計合わせは変えていません");
  }

  void dialogRefusals() {
    QFETCH(QStringList, settings);
    QFETCH(QString, message);
    TestDir dir;
    Made made;
    MakePictures(dir, TwoCameras, made);
    Window win;
    win.w.SetRightFolder(dir.path());
    win.setClocks({Canon + S("=-0:00:30")});
    win.setClocks(settings);
    QCOMPARE(win.clocks.faults(), QStringList());
    QCOMPARE(win.messages.texts(), QStringList{message});
    QCOMPARE(win.w.state.Clocks.size(), size_t(1));
    QCOMPARE(win.w.state.Clocks.begin()->second, qint64(-30));
    QCOMPARE(rbtest::Stored(S("clock/") + QString::fromLatin1(QByteArray("Canon").toHex()) +
                            QLatin1Char('_') + QString::fromLatin1(QByteArray("Canon EOS R5").toHex()) +
                            QLatin1Char('_') + QString::fromLatin1(QByteArray("012345").toHex())),
             S("-30"));
  }

  // Stored by camera when the dialog is left with OK, whatever ends the program; read at
  // the next start, odd characters in the maker, model and serial included.
  void correctionsRememberedAcrossARestart() {
    const std::string make = "Ca/non [x]=1;%", model = "Z\\9 \"q\",a#b", serial = "#1 /2";
    TestDir dir;
    Made made;
    MakePictures(
        dir,
        L({"IMG_0001.jpg|t:2024:05:01 10:00:00|Canon|R5", "IMG_0002.jpg|t:2024:05:01 10:02:00|Canon|R5"}),
        made);
    // The second camera's pictures, its names odd.
    quint32 seed = 100;
    for (const auto &[name, taken] : {std::pair{"DSC_0001.jpg", "2024:05:01 09:01:00"},
                                      std::pair{"DSC_0002.jpg", "2024:05:01 09:03:00"}}) {
      const QByteArray content = rbtest::jpegWithExif(
          rbtest::smallJpeg(++seed), {.original = taken, .make = make, .model = model, .serial = serial});
      dir.write(S(name), content);
      made.contents.insert(S(name), content);
    }
    const rb::rename::CameraId odd{QString::fromStdString(make), QString::fromStdString(model),
                                   QString::fromStdString(serial)};
    {
      Window win;
      win.w.SetRightFolder(dir.path());
      win.setClocks({rb::rename::CameraText(odd) + S("=+1:00:00"), S("Canon R5=0:00:10")});
      QCOMPARE(win.clocks.faults().join(QLatin1Char('\n')), QString());
      QCOMPARE(win.messages.texts(), QStringList());
      win.w.close();  // the close box stores no folders, but the dialog's OK stored these
    }
    const QStringList clocks = rbtest::StoredKeys(S("clock"));
    QCOMPARE(clocks.size(), 2);
    for (const QString &key : clocks)
      QVERIFY2(QRegularExpression(S("^[0-9a-f]*_[0-9a-f]*_[0-9a-f]*$")).match(key).hasMatch(),
               qPrintable(key));

    Window win;
    QCOMPARE(win.w.state.Clocks.size(), size_t(2));
    QCOMPARE(win.w.state.Clocks.at(odd), qint64(3600));
    win.choose(S("taken"));
    win.w.SetRightFolder(dir.path());
    win.rename(S("all|p|1|1"));
    QCOMPARE(win.messages.texts(), QStringList());
    VerifyPictures(
        dir, made,
        L({"p1.jpg=IMG_0001.jpg", "p2.jpg=DSC_0001.jpg", "p3.jpg=IMG_0002.jpg", "p4.jpg=DSC_0002.jpg"}));
    // The dialog opens on them; a correction set back to none leaves the store.
    win.setClocks({rb::rename::CameraText(odd) + S("=0:00:00")});
    QCOMPARE(win.clocks.asked.last().corrections.at(odd), qint64(3600));
    QCOMPARE(win.w.state.Clocks.size(), size_t(1));
    QCOMPARE(rbtest::StoredKeys(S("clock")).size(), 1);
  }

  // The real dialog behind the window's own seam: the correction typed into a camera's
  // cell, another set from a picture in 写真から合わせる, a text that is no time told and
  // the dialog kept open; OK takes them.
  void realDialog() {
    TestDir dir;
    Made made;
    MakePictures(dir, TwoCameras, made);
    rbtest::RecordingMessages messages;
    rb::MainFormRenbanker w{rb::Seams{messages, nullptr, nullptr, rbtest::BuildReader()}};
    QVERIFY(w.Form_Load());
    w.show();
    w.SetRightFolder(dir.path());
    struct Seen {
      QStringList cells, pictures;
      QString pictureStart, afterPicture, told;
      bool stayed = false;
    } seen;
    WhenUp<rb::rename::FrmCameraClock>(&w, [&](rb::rename::FrmCameraClock *d) {
      QTableWidget *list = d->ListCameras;
      for (int r = 0; r < list->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c) row << list->item(r, c)->text();
        seen.cells << row.join(QLatin1Char('|'));
      }
      // The Canon's correction typed wrong, then OK: told, and the dialog stays.
      TypeInto(list, 0, rb::rename::FrmCameraClock::Correction, S("+1時間"));
      QTest::mouseClick(d->CmdOk, Qt::LeftButton);
      seen.told = messages.texts().value(0);
      seen.stayed = d->isVisible();
      TypeInto(list, 0, rb::rename::FrmCameraClock::Correction, S("-0:00:30"));
      // The Nikon set from its second picture, really taken at 10:03.
      list->setCurrentCell(1, 0);
      WhenUp<rb::rename::FrmPictureTime>(d, [&](rb::rename::FrmPictureTime *p) {
        for (int i = 0; i < p->ComboPicture->count(); ++i) seen.pictures << p->ComboPicture->itemText(i);
        p->ComboPicture->setCurrentIndex(1);
        p->ComboPicture_Change();
        seen.pictureStart = p->EditReally->dateTime().toString(S("yyyy-MM-dd HH:mm:ss"));
        p->EditReally->setDateTime(rbtest::LocalTime(S("2024-05-01 10:03:00")));
        QTest::mouseClick(p->CmdOk, Qt::LeftButton);
      });
      QTest::mouseClick(d->CmdFromPicture, Qt::LeftButton);
      seen.afterPicture = list->item(1, rb::rename::FrmCameraClock::Correction)->text();
      QTest::mouseClick(d->CmdOk, Qt::LeftButton);
      if (d->isVisible()) d->reject();  // never leave the test hanging
    });
    w.BangouClocks->trigger();  // returns once the dialog is gone
    QCOMPARE(seen.cells,
             L({"Canon|Canon EOS R5|012345|2|2024/05/01 10:00:00|2024/05/01 10:02:00|0:00:00",
                "NIKON CORPORATION|NIKON Z 9||2|2024/05/01 09:01:00|2024/05/01 09:03:00|0:00:00"}));
    QVERIFY2(seen.told.startsWith(S("「Canon EOS R5（製造番号 012345）」の時計のずれ「+1時間」を読めません")),
             qPrintable(seen.told));
    QVERIFY(seen.stayed);
    QCOMPARE(seen.pictures,
             L({"DSC_0001.jpg（2024/05/01 09:01:00）", "DSC_0002.jpg（2024/05/01 09:03:00）"}));
    QCOMPARE(seen.pictureStart, S("2024-05-01 09:03:00"));
    QCOMPARE(seen.afterPicture, S("+1:00:00"));
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(w.state.Clocks.size(), size_t(2));
    QCOMPARE(w.state.Clocks.begin()->second, qint64(-30));
    QCOMPARE(std::next(w.state.Clocks.begin())->second, qint64(3600));
  }

  // ---- the preview and the help ----

  // Each date set right shows with its correction; the days the numbers start again at
  // are told apart; the run it shows is the run 変換 makes.
  void previewShowsCorrectionsAndDays() {
    TestDir dir;
    Made made;
    MakePictures(
        dir,
        L({"DSC_0001.jpg|t:2024:05:01 09:00:03|NIKON CORPORATION|NIKON Z 9", "b.jpg|m:2024-05-01 12:00:00",
           "c.jpg|t:2024:05:02 08:00:00|Canon|R5", "d.jpg|t:2024:05:03 08:00:00|Canon|R5"}),
        made);
    Window win;
    win.choose(S("fields perday taken"));
    win.w.SetRightFolder(dir.path());
    win.setClocks({Nikon + S("=+1:00:00")});
    win.selectInFile2(S("all"));
    win.numbering(S("{MM}{DD}_"), S("1"), S("2"));
    win.w.FilePreview->trigger();
    QPointer<rb::rename::FrmPreview> preview = win.w.findChild<rb::rename::FrmPreview *>();
    QVERIFY(preview);
    const rb::rename::PreviewModel &model = preview->model();
    using C = rb::rename::PreviewModel::Column;
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
      rows << model.text(r, C::OldName) + QLatin1Char('>') + model.text(r, C::NewName) + QLatin1Char(' ') +
                  model.text(r, C::Date) + (model.startsDay(r) ? S(" (day)") : QString());
    QCOMPARE(rows, L({"DSC_0001.jpg>0501_01.jpg 2024/05/01 10:00:03（+1:00:00） (day)",
                      "b.jpg>0501_02.jpg 2024/05/01 12:00:00", "c.jpg>0502_01.jpg 2024/05/02 08:00:00 (day)",
                      "d.jpg>0503_01.jpg 2024/05/03 08:00:00 (day)"}));
    QVERIFY(!preview->ListPreview->isColumnHidden(C::Date));
    // Every other day shaded.
    const auto shade = [&](int r) {
      return model.data(model.index(r, C::NewName), Qt::BackgroundRole).isValid();
    };
    QVERIFY(!shade(0) && !shade(1) && shade(2) && !shade(3));
    QVERIFY2(preview->LblSummary->text().contains(S("撮影日ごとに番号を振り直します（3 日")),
             qPrintable(preview->LblSummary->text()));
    QTest::mouseClick(preview->CmdHenkan, Qt::LeftButton);
    QTRY_VERIFY(!preview);
    VerifyPictures(
        dir, made,
        L({"0501_01.jpg=DSC_0001.jpg", "0501_02.jpg=b.jpg", "0502_01.jpg=c.jpg", "0503_01.jpg=d.jpg"}));

    // By name with the fields, the dates are read for the names and shown.
    win.choose(S("fields"));
    win.selectInFile2(S("all"));
    win.numbering(S("{MM}{DD}_"), S("1"), S("2"));
    preview = (win.w.FilePreview->trigger(), win.w.findChild<rb::rename::FrmPreview *>());
    QVERIFY(preview);
    QVERIFY(!preview->ListPreview->isColumnHidden(C::Date));
    QCOMPARE(preview->model().text(0, C::NewName), S("0501_01.jpg"));
    preview->close();
    // Without a day field the preview says why it cannot run, and 変換 is off.
    win.choose(S("fields perday"));
    win.numbering(S("x"), S("1"), S("2"));
    preview = (win.w.FilePreview->trigger(), win.w.findChild<rb::rename::FrmPreview *>());
    QVERIFY(preview);
    QCOMPARE(preview->LblSummary->text(), S("このままでは変換できません：") + NoDay);
    QVERIFY(!preview->CmdHenkan->isEnabled());
    preview->close();
  }

  void helpListsTheFields() {
    Window win;
    QStringList items;
    for (QAction *a : win.w.mnuHelp->actions()) items << a->text();
    QCOMPARE(items, L({"バージョン情報", "キー操作(&K)", "日時の記号(&F)"}));
    win.w.mnuDateFields->trigger();
    QCOMPARE(win.messages.shown.size(), 1);
    const rbtest::RecordingMessages::Shown &shown = win.messages.shown[0];
    QCOMPARE(shown.title, S("日時の記号"));
    QCOMPARE(shown.icon, rb::MessageIcon::None);
    for (const char *field : {"{YYYY}\t年", "{YY}\t年", "{MM}\t月", "{DD}\t日", "{hh}\t時", "{mm}\t分",
                              "{ss}\t秒", "{カメラ}\tカメラの機種"})
      QVERIFY2(shown.text.contains(S(field)), field);
    QVERIFY(shown.text.contains(S("20240501_001.jpg")));
  }
};

RBTEST_MAIN(TestDateNames)
#include "test_datenames.moc"
