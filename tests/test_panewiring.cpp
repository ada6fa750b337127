// How the drive, folder and file lists of the two panes follow one another, by the user's
// own acts and by the program's code (which runs the pane's wiring when it changed a path).
#include "MainWindowFixture.h"
#include "platform/Volumes.h"
#include "toolkit/Failure.h"

#include <QImage>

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
    w.SetLeftFolder(left.path());
    QCOMPARE(w.Files1.Path(), left.path());
    QCOMPARE(w.Files1.ListCount(), 1);
    QCOMPARE(w.Files2.Path(), rb::platform::homeFolder());  // the left folder leaves the right pane alone

    w.SetRightFolder(right.path());
    // Complete before setPath returned: both right lists re-listed, case-insensitive pattern.
    QCOMPARE(w.Files2.Path(), right.path());
    QCOMPARE(w.Files3.Path(), right.path());
    QCOMPARE(w.Files2.ListCount(), 2);
    QCOMPARE(w.Files3.ListCount(), 2);
    QCOMPARE(w.Files1.Path(), left.path());
    QVERIFY(win.messages.shown.isEmpty());
  }

  // The user opens another right folder while view mode shows the third picture: the size
  // and position labels go, and the list position starts again at the first entry, so
  // the way back to the file list selects the new folder's first file.
  void rightFolderChangeHidesViewLabelsAndStartsAtTheTop() {
    TestDir top;
    const QString b = top.mkdir(QStringLiteral("b"));
    for (const QString &name : {QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")}) {
      QImage picture(8, 8, QImage::Format_RGB32);
      picture.fill(Qt::red);
      QVERIFY(picture.save(top.file(name), "JPEG"));
      QVERIFY(picture.save(b + QLatin1Char('/') + name, "JPEG"));
    }
    rbtest::LoadedWindow win;
    auto &w = win.w;
    w.SetRightFolder(top.path());
    win.clickInFile2(2, Qt::NoModifier);
    const QString selectionSize = w.LabelFileSize2->Caption();
    QTest::mouseClick(w.CmdViewMode, Qt::LeftButton);
    QCOMPARE(w.LblFileCount->Caption(), QStringLiteral("3"));

    const int entry = rbtest::ListedPaths(w.Folders2).indexOf(b);
    QVERIFY(entry >= 0);
    QTest::mouseDClick(w.Dir2, Qt::LeftButton, {}, w.Dir2->ItemRect(entry).center());
    QCOMPARE(w.Files3.Path(), b);
    for (QWidget *label : {static_cast<QWidget *>(w.LabelFileSize), static_cast<QWidget *>(w.LblNaname),
                           static_cast<QWidget *>(w.LblFileSousu), static_cast<QWidget *>(w.LblFileCount)})
      QVERIFY(!label->isVisibleTo(w.FrameView));

    QTest::mouseClick(w.CmdViewMode, Qt::LeftButton);  // back to the file list
    QCOMPARE(w.Files2.Path(), b);
    QCOMPARE(w.Files2.ListIndex(), 0);
    QVERIFY(w.Files2.Selected(0));
    QCOMPARE(w.LabelFileSize2->Caption(), selectionSize);  // the size of that one file again
    QVERIFY2(win.messages.shown.isEmpty(), qPrintable(win.messages.texts().join(QLatin1Char('\n'))));
  }

  void driveChangeShowsThatDrivesCurrentFolder() {
    TestDir shown;
    QDir().mkpath(shown.path() + QStringLiteral("/sub"));
    rbtest::LoadedWindow win;
    auto &w = win.w;
    // The left pane's last folder on the volume becomes that drive's current folder...
    w.SetLeftFolder(shown.path() + QStringLiteral("/sub"));
    // ...so a drive change on the right (to the same volume) brings the right pane there.
    w.Drive2->setDrive(shown.path());
    w.Drive2_Change();
    QCOMPARE(w.Folders2.Path(), shown.path() + QStringLiteral("/sub"));
    QCOMPARE(w.Files2.Path(), shown.path() + QStringLiteral("/sub"));
    QCOMPARE(w.Files3.Path(), shown.path() + QStringLiteral("/sub"));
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
    w.SetRightFolder(top.path());
    int entry = -1;
    for (int i = 0; i < w.Folders2.ListCount(); ++i)
      if (w.Folders2.List(i) == sub) entry = i;
    QVERIFY2(entry >= 0, "the subfolder is listed");
    QTest::mouseDClick(w.Dir2, Qt::LeftButton, {}, w.Dir2->ItemRect(entry).center());
    QTRY_COMPARE(w.Folders2.Path(), sub);
    QCOMPARE(w.Files2.Path(), sub);
    QCOMPARE(w.Files2.ListCount(), 1);
    QCOMPARE(w.Files2.List(0), QStringLiteral("p.jpg"));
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
    w.SetRightFolder(kept.path());
    bool failed = false;
    try {
      w.SetRightFolder(gone);
    } catch (const rb::Failure &f) {
      failed = true;
      QVERIFY2(f.description().contains(gone), qPrintable(f.description()));
    }
    QVERIFY(failed);
    QCOMPARE(w.Folders2.Path(), kept.path());
    QCOMPARE(w.Files2.Path(), kept.path());
  }
};

RBTEST_MAIN(TestPaneWiring)
#include "test_panewiring.moc"
