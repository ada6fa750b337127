// Every control raises its event the same way: only for the user's own step, as a step
// whose failure the window's dispatcher shows (never a message box of the control's own);
// a change made by code raises nothing (the code calls what must follow), and neither
// does the control's adjusting of its own parts.
#include "FailureOf.h"
#include "TestSupport.h"
#include "toolkit/Controls.h"
#include "toolkit/DirListBox.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/DriveListBox.h"
#include "toolkit/Failure.h"
#include "toolkit/FileListBox.h"
#include "toolkit/ImageBox.h"
#include "toolkit/MenuItemArray.h"
#include "toolkit/ScrollBar.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

using rbtest::failureOf;
using rbtest::RecordingMessages;
using rbtest::TestDir;

namespace {

const QString HandlerFailed = QStringLiteral("ハンドラーが失敗しました");

// A window with a dispatcher and, two levels down, one control of each kind whose
// handler fails.
struct Host {
  RecordingMessages messages;
  QWidget window;
  rb::Dispatcher dispatch{messages, &window};
  QWidget *panel = new QWidget(&window);
  TestDir dir;
  rb::FileListModel fileModel{rb::FileListModel::Selection::Extended};
  rb::FolderTreeModel folderModel;
  rb::FileListBox *files = new rb::FileListBox(fileModel, panel);
  rb::DirListBox *folders = new rb::DirListBox(folderModel, panel);
  rb::DriveListBox *drives = new rb::DriveListBox(panel);
  rb::ScrollBar *bar = new rb::ScrollBar(Qt::Vertical, panel);
  rb::CommandButton *button = new rb::CommandButton(QStringLiteral("変換"), panel);
  rb::ImageBox *image = new rb::ImageBox(panel);
  QMenu *menu = new QMenu(&window);
  rb::MenuItemArray *items =
      new rb::MenuItemArray(menu, {QStringLiteral(" jpg"), QStringLiteral(" gif")}, &window);
  int raised = 0;

  Host() {
    dir.write(QStringLiteral("a.jpg"));
    dir.mkdir(QStringLiteral("sub"));
    fileModel.setPath(dir.path());
    folderModel.setPath(dir.path());
    files->setGeometry(0, 0, 200, 100);
    folders->setGeometry(0, 100, 200, 100);
    drives->setGeometry(0, 200, 200, 24);
    bar->setGeometry(210, 0, 16, 120);
    bar->setMin(0);
    bar->setMax(10);
    button->setGeometry(210, 130, 80, 30);
    image->setStretch(true);
    image->setGeometry(210, 170, 60, 60);
    window.resize(300, 240);
    const auto fail = [this] {
      ++raised;
      throw rb::Failure(rb::Failure::PathFileAccess, HandlerFailed);
    };
    QObject::connect(files, &rb::FileListBox::Click, &window, fail);
    QObject::connect(folders, &rb::DirListBox::Change, &window, fail);
    QObject::connect(drives, &rb::DriveListBox::Change, &window, fail);
    QObject::connect(bar, &rb::ScrollBar::Change, &window, fail);
    QObject::connect(button, &rb::CommandButton::Click, &window, fail);
    QObject::connect(items, &rb::MenuItemArray::Click, &window, fail);
    QObject::connect(image, &rb::ImageBox::DblClick, &window, fail);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("window not shown");
  }

  // The user's own step on the control.
  bool byUser(const QString &control) {
    if (control == QLatin1String("file list")) {
      QTest::mouseClick(files, Qt::LeftButton, {}, files->ItemRect(0).center());
    } else if (control == QLatin1String("folder list")) {
      const int sub = folderModel.ListCount() - 1;
      QTest::mouseDClick(folders, Qt::LeftButton, {}, folders->ItemRect(sub).center());
    } else if (control == QLatin1String("drive list")) {
      if (drives->count() < 2) return false;
      drives->setFocus();
      QTest::keyClick(drives, drives->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    } else if (control == QLatin1String("scroll bar")) {
      QTest::mouseClick(bar->bar(), Qt::LeftButton, {},
                        QPoint(bar->bar()->width() / 2, bar->bar()->height() - 3));
    } else if (control == QLatin1String("command button")) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else if (control == QLatin1String("menu item")) {
      items->Item(1)->trigger();
    } else if (control == QLatin1String("image box")) {
      QTest::mouseDClick(image, Qt::LeftButton);
    }
    return true;
  }

  // The same change made by code; whether the property says it changed.
  bool byCode(const QString &control) {
    if (control == QLatin1String("file list")) {
      fileModel.setSelected(0, true);
      return fileModel.Selected(0);
    }
    if (control == QLatin1String("folder list")) return folderModel.setPath(dir.file(QStringLiteral("sub")));
    if (control == QLatin1String("drive list"))
      return drives->count() >= 2 && drives->setDrive(drives->itemText(drives->currentIndex() == 0 ? 1 : 0));
    return control == QLatin1String("scroll bar") && bar->setValue(bar->Value() + 1);
  }
};

}  // namespace

class TestControlEvents : public QObject {
  Q_OBJECT

  static void controls() {
    QTest::addColumn<QString>("control");
    for (const char *c :
         {"file list", "folder list", "drive list", "scroll bar", "command button", "menu item", "image box"})
      QTest::newRow(c) << QString::fromLatin1(c);
  }

 private slots:
  void userStepFailsThroughTheWindowsDispatcher_data() { controls(); }

  void userStepFailsThroughTheWindowsDispatcher() {
    QFETCH(QString, control);
    Host host;
    if (!host.byUser(control)) QSKIP("only one volume is mounted, so no other drive to choose");
    QCOMPARE(host.raised, 1);
    QCOMPARE(host.messages.texts(), QStringList{HandlerFailed});
    QCOMPARE(host.messages.shown.first().title, QStringLiteral("Renbanker"));
    QCOMPARE(host.messages.shown.first().icon, rb::MessageIcon::Warning);
  }

  // No property set by code raises the control's event: the setter says the value
  // changed, and the code that set it calls what must follow.
  void codeRaisesNothing_data() {
    QTest::addColumn<QString>("control");
    for (const char *c : {"file list", "folder list", "drive list", "scroll bar"})
      QTest::newRow(c) << QString::fromLatin1(c);
  }

  void codeRaisesNothing() {
    QFETCH(QString, control);
    Host host;
    bool changed = false;
    const rbtest::Outcome failed = failureOf([&] { changed = host.byCode(control); });
    if (!changed && control == QLatin1String("drive list")) QSKIP("only one volume is mounted");
    QVERIFY2(changed, qPrintable(failed.description));
    QCOMPARE(host.raised, 0);
    QVERIFY(host.messages.shown.isEmpty());
  }

  // A control's own adjustments raise nothing: the bar's inner range following Min and
  // Max, the drive list reading the volumes again.
  void adjustmentsRaiseNothing() {
    Host host;
    host.bar->setMin(5);  // Value 0 lies outside now; the inner bar follows quietly
    host.bar->setMax(20);
    host.bar->setSmallChange(2);
    host.bar->setLargeChange(4);
    host.drives->RefreshDrives();
    QCOMPARE(host.raised, 0);
    QVERIFY(host.messages.shown.isEmpty());
  }

  // A control of its own, with no window dispatcher: no message box; the failure is
  // still told.
  void aControlWithoutADispatcherShowsNoBoxOfItsOwn() {
    rb::CommandButton button(QStringLiteral("変換"));
    connect(&button, &rb::CommandButton::Click, &button,
            [] { throw rb::Failure(rb::Failure::PathFileAccess, HandlerFailed); });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(HandlerFailed));
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
  }
};

RBTEST_MAIN(TestControlEvents)
#include "test_controlevents.moc"
