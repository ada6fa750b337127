// How the drive, folder and file lists of the two panes follow one another, by code and
// by the user, with the nested Change events finished before the setter returns.
#include "MainWindowFixture.h"
#include "platform/Volumes.h"
#include "toolkit/Failure.h"
#include "toolkit/IndexPointModule.h"

using rbtest::TestDir;

class TestPaneWiring : public QObject {
  Q_OBJECT

 private slots:
  void init() { rbtest::ClearStoredFolders(); }

  void folderListLeadsFileLists() {
    TestDir left, right;
    left.write(QStringLiteral("l1.jpg"));
    right.write(QStringLiteral("r1.jpg"));
    right.write(QStringLiteral("r2.JPG"));
    right.write(QStringLiteral("notes.txt"));
    rbtest::LoadedWindow win;
    auto &w = win.w;
    w.Dir1->setPath(left.path());
    QCOMPARE(w.File1->Path(), left.path());
    QCOMPARE(w.File1->ListCount(), 1);
    QCOMPARE(w.File2->Path(), rb::platform::homeFolder());  // the left folder leaves the right pane alone

    w.Dir2->setPath(right.path());
    // Complete before setPath returned: both right lists re-listed, case-insensitive pattern.
    QCOMPARE(w.File2->Path(), right.path());
    QCOMPARE(w.File3->Path(), right.path());
    QCOMPARE(w.File2->ListCount(), 2);
    QCOMPARE(w.File3->ListCount(), 2);
    QCOMPARE(w.File1->Path(), left.path());
    QVERIFY(win.messages.shown.isEmpty());
  }

  void rightFolderChangeHidesViewLabelsAndResetsIndexPoint() {
    TestDir a, b;
    rbtest::LoadedWindow win;
    auto &w = win.w;
    w.Dir2->setPath(a.path());
    for (QWidget *label : {static_cast<QWidget *>(w.LabelFileSize), static_cast<QWidget *>(w.LblNaname),
                           static_cast<QWidget *>(w.LblFileSousu), static_cast<QWidget *>(w.LblFileCount)})
      label->show();
    w.LabelFileSize2->setCaption(QStringLiteral("3KB"));
    w.LabelFileSize2->show();
    rb::IndexPointModule::IndexPoint = 7;

    w.Dir2->setPath(b.path());  // view mode is off; the reset happens all the same
    QVERIFY(!w.LabelFileSize->isVisibleTo(&w));
    QVERIFY(!w.LblNaname->isVisibleTo(w.FrameView));
    QVERIFY(!w.LblFileSousu->isVisibleTo(w.FrameView));
    QVERIFY(!w.LblFileCount->isVisibleTo(w.FrameView));
    QCOMPARE(rb::IndexPointModule::IndexPoint, 0);
    QCOMPARE(w.LabelFileSize2->Caption(), QStringLiteral("3KB"));  // the selection size is not touched
    QVERIFY(w.LabelFileSize2->isVisibleTo(w.Frame1));
  }

  void driveChangeShowsThatDrivesCurrentFolder() {
    TestDir shown;
    QDir().mkpath(shown.path() + QStringLiteral("/sub"));
    rbtest::LoadedWindow win;
    auto &w = win.w;
    // The left pane's last folder on the volume becomes that drive's current folder...
    w.Dir1->setPath(shown.path() + QStringLiteral("/sub"));
    // ...so a drive change on the right (to the same volume) brings the right pane there.
    w.Drive2->setDrive(shown.path());
    w.Drive2_Change();
    QCOMPARE(w.Dir2->Path(), shown.path() + QStringLiteral("/sub"));
    QCOMPARE(w.File2->Path(), shown.path() + QStringLiteral("/sub"));
    QCOMPARE(w.File3->Path(), shown.path() + QStringLiteral("/sub"));
    QVERIFY(win.messages.shown.isEmpty());
  }

  void userOpensSubfolderByDoubleClick() {
    TestDir top;
    const QString sub = top.mkdir(QStringLiteral("holiday"));
    QFile f(sub + QStringLiteral("/p.jpg"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    rbtest::LoadedWindow win;
    auto &w = win.w;
    w.Dir2->setPath(top.path());
    int entry = -1;
    for (int i = 0; i < w.Dir2->ListCount(); ++i)
      if (w.Dir2->List(i) == sub) entry = i;
    QVERIFY2(entry >= 0, "the subfolder is listed");
    QTest::mouseDClick(w.Dir2, Qt::LeftButton, {}, w.Dir2->ItemRect(entry).center());
    QTRY_COMPARE(w.Dir2->Path(), sub);
    QCOMPARE(w.File2->Path(), sub);
    QCOMPARE(w.File2->ListCount(), 1);
    QCOMPARE(w.File2->List(0), QStringLiteral("p.jpg"));
  }

  void refusedFolderKeepsThePane() {
    TestDir kept;
    QString gone;
    {
      TestDir d;
      gone = d.path();
    }
    rbtest::LoadedWindow win;
    auto &w = win.w;
    w.Dir2->setPath(kept.path());
    bool failed = false;
    try {
      w.Dir2->setPath(gone);
    } catch (const rb::Failure &f) {
      failed = true;
      QVERIFY2(f.description().contains(gone), qPrintable(f.description()));
    }
    QVERIFY(failed);
    QCOMPARE(w.Dir2->Path(), kept.path());
    QCOMPARE(w.File2->Path(), kept.path());
  }
};

RBTEST_MAIN(TestPaneWiring)
#include "test_panewiring.moc"
