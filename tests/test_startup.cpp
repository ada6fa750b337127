// The start sequence against the real settings store, the layout at start, and the
// two exits against the close box.
#include "MainWindowFixture.h"
#include "platform/Volumes.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>

using rbtest::TestDir;

using rbtest::StoredFolder;
using rbtest::StoreFolder;

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void init() { rbtest::ClearStoredFolders(); }

  void firstStartShowsHomeInBothPanes() {
    rbtest::BuiltWindow win;
    auto &[messages, runs, calls, w] = win;
    QVERIFY(w.Form_Load());
    w.show();
    const QString home = rb::platform::homeFolder();
    QCOMPARE(w.Folders1.Path(), home);
    QCOMPARE(w.Files1.Path(), home);
    QCOMPARE(w.Folders2.Path(), home);
    QCOMPARE(w.Files2.Path(), home);
    QCOMPARE(w.Files3.Path(), home);
    QVERIFY(messages.shown.isEmpty());
  }

  void startSetsMenusAndNumberingRow() {
    rbtest::BuiltWindow win;
    auto &[messages, runs, calls, w] = win;
    QVERIFY(w.Form_Load());
    QCOMPARE(w.TextKetasu->Text(), QStringLiteral("2"));
    QCOMPARE(w.state.DigitCount, 2);
    QCOMPARE(w.VScrollKetasu->Value(), 2);
    QCOMPARE(w.TextKaishibangou->Text(), QStringLiteral("1"));
    QCOMPARE(w.VScrollKaishibangou->Value(), 1);
    QCOMPARE(w.TextFileHead->Text(), QString());
    QCOMPARE(w.TextRear->Text(), QString());
    QCOMPARE(w.state.Extension, QStringLiteral(".jpg"));
    QVERIFY(w.Kaku->Checked(0));
    for (int i = 1; i < w.Kaku->Count(); ++i) QVERIFY(!w.Kaku->Checked(i));
    QVERIFY(w.Dousa->Checked(0));
    QVERIFY(!w.Dousa->Checked(1));
    QVERIFY(!w.state.QuickMode);
    QVERIFY(!w.state.ViewMode);
    QCOMPARE(w.Files2.Pattern(), QStringLiteral("*.jpg;*jpeg"));
  }

  void layoutAtStart_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");  // left, top, width, height
    QTest::addColumn<bool>("shown");
    QTest::newRow("Drive1") << "Drive1" << QRect(120, 120, 2415, 300) << true;
    QTest::newRow("Dir1") << "Dir1" << QRect(120, 430, 2415, 1350) << true;
    QTest::newRow("File1") << "File1" << QRect(120, 1790, 2415, 2970) << true;
    QTest::newRow("Image1") << "Image1" << QRect(120, 1800, 2415, 2895) << false;
    QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(120, 4800, 2415, 165) << false;
    QTest::newRow("File2") << "File2" << QRect(3240, 1790, 2415, 2970) << true;
    QTest::newRow("File3") << "File3" << QRect(3240, 1790, 2415, 2970) << false;
    QTest::newRow("CmdDouki1") << "CmdDouki1" << QRect(2880, 960, 375, 375) << true;
    QTest::newRow("CmdQuiqCopy") << "CmdQuiqCopy" << QRect(2520, 2640, 735, 375) << false;
    QTest::newRow("CmdNext") << "CmdNext" << QRect(2640, 3600, 490, 490) << false;
    QTest::newRow("Frame1") << "Frame1" << QRect(5760, 2040, 950, 2655) << true;
    QTest::newRow("CmdRename in Frame1") << "CmdRename" << QRect(120, 2160, 735, 375) << true;
    QTest::newRow("CmdDeleatView") << "CmdDeleatView" << QRect(120, 240, 735, 615) << false;
    QTest::newRow("TextKaishibangou") << "TextKaishibangou" << QRect(4320, 5040, 495, 270) << true;
    QTest::newRow("VScrollKetasu") << "VScrollKetasu" << QRect(5520, 5040, 255, 255) << true;
    QTest::newRow("FrameView") << "FrameView" << QRect(2160, 4800, 4575, 615) << false;
    QTest::newRow("LblQuiq in Frame2") << "LblQuiq" << QRect(80, 200, 615, 375) << false;
  }
  void layoutAtStart() {
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    QFETCH(bool, shown);
    rbtest::BuiltWindow win;
    auto &[messages, runs, calls, w] = win;
    QVERIFY(w.Form_Load());
    w.show();
    const QMap<QString, QWidget *> controls{{QStringLiteral("Drive1"), w.Drive1},
                                            {QStringLiteral("Dir1"), w.Dir1},
                                            {QStringLiteral("File1"), w.File1},
                                            {QStringLiteral("Image1"), w.Image1},
                                            {QStringLiteral("ProgressBar1"), w.ProgressBar1},
                                            {QStringLiteral("File2"), w.File2},
                                            {QStringLiteral("File3"), w.File3},
                                            {QStringLiteral("CmdDouki1"), w.CmdDouki1},
                                            {QStringLiteral("CmdQuiqCopy"), w.CmdQuiqCopy},
                                            {QStringLiteral("CmdNext"), w.CmdNext},
                                            {QStringLiteral("Frame1"), w.Frame1},
                                            {QStringLiteral("CmdRename"), w.CmdRename},
                                            {QStringLiteral("CmdDeleatView"), w.CmdDeleatView},
                                            {QStringLiteral("TextKaishibangou"), w.TextKaishibangou},
                                            {QStringLiteral("VScrollKetasu"), w.VScrollKetasu},
                                            {QStringLiteral("FrameView"), w.FrameView},
                                            {QStringLiteral("LblQuiq"), w.LblQuiq}};
    QWidget *c = controls.value(control);
    QVERIFY(c);
    const QRect px(qRound(twips.x() / 15.0), qRound(twips.y() / 15.0), qRound(twips.width() / 15.0),
                   qRound(twips.height() / 15.0));
    QCOMPARE(c->geometry(), px);
    QCOMPARE(c->isVisibleTo(&w), shown);
  }

  void windowIsCentredAndTitled() {
    rbtest::BuiltWindow win;
    auto &[messages, runs, calls, w] = win;
    QVERIFY(w.Form_Load());
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Renbanker"));
    QCOMPARE(w.centralWidget()->size(), QSize(451, 368));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto centred = [&] {
      const QPoint offset = w.frameGeometry().center() - screen.center();
      return qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1;
    };
    QTRY_VERIFY(centred());
  }

  // The window's icon is the program's own at every size the desktop asks for, also
  // where nothing is installed.
  void windowCarriesTheProgramIcon() {
    rbtest::BuiltWindow win;
    auto &[messages, runs, calls, w] = win;
    w.show();
    QTRY_VERIFY(!w.windowIcon().availableSizes().isEmpty());  // given once it has painted
    const QIcon icon = w.windowIcon();
    for (const int size : {16, 32, 48, 256}) {
      const QImage image = icon.pixmap(size, size).toImage();
      QCOMPARE(image.size(), QSize(size, size));
      QCOMPARE(qAlpha(image.pixel(0, 0)), 0);  // the rounded corner
      QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
  }

  void restoresBothFolders() {
    TestDir left, right;
    StoreFolder(QStringLiteral("Ichi1"), left.path());
    StoreFolder(QStringLiteral("Ichi2"), right.path());
    right.write(QStringLiteral("a.jpg"));
    rbtest::BuiltWindow win;
    auto &[messages, runs, calls, w] = win;
    const QString driveAtLoad = w.Drive1->Drive();
    QVERIFY(w.Form_Load());
    QCOMPARE(w.Folders1.Path(), left.path());
    QCOMPARE(w.Files1.Path(), left.path());
    QCOMPARE(w.Folders2.Path(), right.path());
    QCOMPARE(w.Files2.Path(), right.path());
    QCOMPARE(w.Files3.Path(), right.path());
    QCOMPARE(w.Files2.ListCount(), 1);
    QCOMPARE(w.Drive1->Drive(), driveAtLoad);  // the drive lists are not set from the stored paths
    QVERIFY(messages.shown.isEmpty());
  }

  void missingStoredFolderIsReported_data() {
    QTest::addColumn<bool>("leftMissing");
    QTest::newRow("right folder gone: left restored") << false;
    QTest::newRow("left folder gone: right not restored") << true;
  }
  void missingStoredFolderIsReported() {
    QFETCH(bool, leftMissing);
    TestDir present;
    QString gone;
    {
      TestDir d;
      gone = d.path();
    }
    StoreFolder(QStringLiteral("Ichi1"), leftMissing ? gone : present.path());
    StoreFolder(QStringLiteral("Ichi2"), leftMissing ? present.path() : gone);
    rbtest::BuiltWindow win;
    auto &[messages, runs, calls, w] = win;
    QVERIFY(w.Form_Load());
    w.show();
    QVERIFY(w.isVisible());
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].title, QStringLiteral("Error"));
    QCOMPARE(messages.shown[0].icon, rb::MessageIcon::None);
    QVERIFY2(messages.shown[0].text.contains(gone), qPrintable(messages.shown[0].text));
    const QString home = rb::platform::homeFolder();
    QCOMPARE(w.Folders1.Path(), leftMissing ? home : present.path());
    QCOMPARE(w.Folders2.Path(), home);
    QCOMPARE(w.Files2.Path(), home);
  }

  void exitsStoreAndCloseBoxDoesNot_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("stores");
    QTest::newRow("終了 button") << "button" << true;
    QTest::newRow("終了(&X) menu") << "menu" << true;
    QTest::newRow("close box") << "close" << false;
  }
  void exitsStoreAndCloseBoxDoesNot() {
    QFETCH(QString, way);
    QFETCH(bool, stores);
    TestDir before1, before2, left, right;
    StoreFolder(QStringLiteral("Ichi1"), before1.path());
    StoreFolder(QStringLiteral("Ichi2"), before2.path());
    {
      rbtest::BuiltWindow win;
      auto &[messages, runs, calls, w] = win;
      QVERIFY(w.Form_Load());
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      w.SetLeftFolder(left.path());
      w.SetRightFolder(right.path());
      rbtest::Leave(w, way);
      QVERIFY(!w.isVisible());
      QVERIFY(messages.shown.isEmpty());
    }
    QCOMPARE(StoredFolder(QStringLiteral("Ichi1")), stores ? left.path() : before1.path());
    QCOMPARE(StoredFolder(QStringLiteral("Ichi2")), stores ? right.path() : before2.path());

    // The next start opens what the last exit through the button or the menu stored.
    rbtest::BuiltWindow again;
    rb::MainFormRenbanker &next = again.w;
    QVERIFY(next.Form_Load());
    QCOMPARE(next.Folders1.Path(), stores ? left.path() : before1.path());
    QCOMPARE(next.Files3.Path(), stores ? right.path() : before2.path());
  }
};

RBTEST_MAIN(TestStartup)
#include "test_startup.moc"
