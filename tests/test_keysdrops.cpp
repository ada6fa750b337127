// The keys and the drags of the main window, through the real window on real folders:
// each key runs its button's handler only where the button would act, and a drop
// copies or moves as the buttons do; the folders are checked afterwards by checksum.
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "toolkit/RunGuard.h"
#include "transfer/TransferTexts.h"
#include "view/FrmKakudai.h"

#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace {

using Sums = QMap<QString, QByteArray>;

struct Panes : rbtest::LoadedWindow {
  rbtest::TestDir left, right;

  Panes() {
    rbtest::ClearStoredFolders();
    w.SetLeftFolder(left.path());
    w.SetRightFolder(right.path());
  }
  void fill(const rbtest::TestDir &dir, const QStringList &names) {
    for (const QString &n : names) {
      QImage picture(8, 8, QImage::Format_RGB32);
      picture.fill(qRgb(n.size() * 20, 90, 200));
      picture.save(dir.file(n), "JPG");
    }
    w.Files1.Refresh();
    w.Files2.Refresh();
    w.Files3.Refresh();
  }
  static void select(rb::FileListModel *list, const QStringList &names) {
    for (int i = 0; i < list->ListCount(); ++i)
      if (names.contains(list->List(i))) list->setSelected(i, true);
  }
  void key(QWidget *focus, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key(key), mods);
  }
};

// A drag over `target` and, when `drop`, its drop, as the desktop delivers them; whether
// the target took it.
bool offer(QWidget *target, const QMimeData &data, Qt::KeyboardModifiers mods, bool drop = true) {
  const QPoint at = target->rect().center();
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted() || !drop) return enter.isAccepted();
  QDropEvent dropped(QPointF(at), actions, &data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &dropped);
  return dropped.isAccepted();
}

// text/uri-list as a file manager writes it: percent-encoded, CRLF after each line.
QMimeData *uriList(const QStringList &paths) {
  auto *data = new QMimeData;
  QByteArray list;
  for (const QString &p : paths) list += QUrl::fromLocalFile(p).toEncoded() + "\r\n";
  data->setData(QStringLiteral("text/uri-list"), list);
  return data;
}

}  // namespace

class TestKeysDrops : public QObject {
  Q_OBJECT

 private slots:
  // F5 and F6 are the mode's copy and move of the left list's selection, from wherever
  // the focus is but a text box.
  void transferKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("quick");
    QTest::addColumn<bool>("moves");
    QTest::newRow("F5 standard") << int(Qt::Key_F5) << false << false;
    QTest::newRow("F6 standard") << int(Qt::Key_F6) << false << true;
    QTest::newRow("F5 quick") << int(Qt::Key_F5) << true << false;
    QTest::newRow("F6 quick") << int(Qt::Key_F6) << true << true;
  }
  void transferKeys() {
    QFETCH(int, key);
    QFETCH(bool, quick);
    QFETCH(bool, moves);
    Panes p;
    p.fill(p.left, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    const Sums before = p.left.checksums();
    if (quick) p.w.Dousa->Item(1)->trigger();
    Panes::select(&p.w.Files1, {QStringLiteral("a.jpg"), QStringLiteral("c.jpg")});
    p.key(p.w.File1, key);
    QCOMPARE(p.messages.faults(), QStringList());
    const Sums expected{{QStringLiteral("a.jpg"), before[QStringLiteral("a.jpg")]},
                        {QStringLiteral("c.jpg"), before[QStringLiteral("c.jpg")]}};
    QCOMPARE(p.right.checksums(), expected);
    QCOMPARE(p.left.checksums().keys(), moves ? QStringList{QStringLiteral("b.jpg")} : before.keys());
    QCOMPARE(p.w.Files2.ListCount(), 2);
  }

  // The delete keys act on the right list as the delete button does, with its question;
  // Shift+Delete asks the permanent-delete question and leaves nothing in the trash.
  // Where the user works on the left, they do nothing.
  void deleteKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QStringLiteral("trash")
                            << QStringLiteral("right");
    QTest::newRow("F8") << int(Qt::Key_F8) << int(Qt::NoModifier) << QStringLiteral("trash")
                        << QStringLiteral("right");
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier)
                                  << QStringLiteral("permanentDelete") << QStringLiteral("right");
    QTest::newRow("Delete on the left")
        << int(Qt::Key_Delete) << int(Qt::NoModifier) << QString() << QStringLiteral("left");
    QTest::newRow("Shift+Delete on the left")
        << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << QString() << QStringLiteral("left");
    // The text box keeps its editing key.
    QTest::newRow("Delete in the head text")
        << int(Qt::Key_Delete) << int(Qt::NoModifier) << QString() << QStringLiteral("text");
  }
  void deleteKeys() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, question);
    QFETCH(QString, focus);
    Panes p;
    // Each case's own name, as the trash is shared by the cases.
    const QString gone = QStringLiteral("gone %1.jpg").arg(QString::fromLatin1(QTest::currentDataTag()));
    p.fill(p.right, {QStringLiteral("keep.jpg"), gone});
    p.fill(p.left, {QStringLiteral("left.jpg")});
    const Sums before = p.right.checksums();
    Panes::select(&p.w.Files2, {gone});
    Panes::select(&p.w.Files1, {QStringLiteral("left.jpg")});
    p.messages.answerEvery(QStringLiteral("trash"), rb::Captions::Yes);
    p.messages.answerEvery(QStringLiteral("permanentDelete"), rb::Captions::Yes);
    p.w.TextFileHead->setText(QStringLiteral("head"));
    p.w.TextFileHead->setCursorPosition(0);
    QWidget *const at = focus == QLatin1String("left")   ? static_cast<QWidget *>(p.w.File1)
                        : focus == QLatin1String("text") ? static_cast<QWidget *>(p.w.TextFileHead)
                                                         : p.w.File2;
    p.key(at, key, Qt::KeyboardModifiers(mods));
    QCOMPARE(p.w.TextFileHead->text(),
             focus == QLatin1String("text") ? QStringLiteral("ead") : QStringLiteral("head"));
    QCOMPARE(p.messages.faults(), QStringList());
    const auto asked = p.messages.questions();
    if (question.isEmpty()) {
      QCOMPARE(asked.size(), 0);
      QCOMPARE(p.right.checksums(), before);
      QCOMPARE(p.left.names(), QStringList{QStringLiteral("left.jpg")});
      return;
    }
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].kind, question);
    QCOMPARE(p.right.checksums(), (Sums{{QStringLiteral("keep.jpg"), before[QStringLiteral("keep.jpg")]}}));
    const QDir trash(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files"));
    QCOMPARE(trash.exists(gone), question == QLatin1String("trash"));
  }

  // F7 opens the new-folder dialog; Ctrl+A selects a whole file list.
  void newFolderAndSelectAllKeys() {
    Panes p;
    p.fill(p.left, {QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")});
    p.key(p.w.File1, Qt::Key_F7);
    QCOMPARE(p.messages.nameDialogs().size(), 1);
    p.key(p.w.File1, Qt::Key_A, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) QVERIFY(p.w.Files1.Selected(i));
  }

  // No key does what its button would not: not while a run holds the window, not for a
  // button view mode hides.
  void keysRefusedWhereTheButtonIs() {
    Panes p;
    p.fill(p.left, {QStringLiteral("a.jpg")});
    Panes::select(&p.w.Files1, {QStringLiteral("a.jpg")});
    {
      const rb::RunGuard run(&p.w);
      p.key(p.w.File1, Qt::Key_F5);
      p.key(p.w.File1, Qt::Key_F6);
    }
    QCOMPARE(p.right.names(), QStringList());
    p.w.CmdViewMode->click();
    p.key(p.w.Dir1, Qt::Key_F5);
    p.key(p.w.Dir1, Qt::Key_F6);
    QCOMPARE(p.right.names(), QStringList());
    QCOMPARE(p.left.names(), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(p.messages.texts(), QStringList());
  }

  // In view mode: Right and Page Down next, Left and Page Up previous (the view list
  // keeps its Up and Down), Enter the zoom window, Delete the view's delete.
  void viewModeKeys() {
    Panes p;
    p.fill(p.right, {QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")});
    p.w.CmdViewMode->click();
    QCOMPARE(p.w.LblFileCount->Caption(), QStringLiteral("1"));
    const QList<QPair<int, QString>> steps{
        {Qt::Key_Right, QStringLiteral("2")},    {Qt::Key_PageDown, QStringLiteral("3")},
        {Qt::Key_PageDown, QStringLiteral("1")}, {Qt::Key_Left, QStringLiteral("3")},
        {Qt::Key_PageUp, QStringLiteral("2")},   {Qt::Key_Down, QStringLiteral("3")}};
    for (const auto &[key, shown] : steps) {
      p.key(p.w.File3, key);
      QCOMPARE(p.w.LblFileCount->Caption(), shown);
    }
    p.key(p.w.File3, Qt::Key_Return);
    QVERIFY(p.w.View().ZoomWindow());
    QVERIFY(p.w.View().ZoomWindow()->isVisible());
    p.messages.answerNext(QStringLiteral("trash"), rb::Captions::Yes);
    p.key(p.w.File3, Qt::Key_Delete);
    QCOMPARE(p.messages.questions().size(), 1);
    QCOMPARE(p.right.names(), (QStringList{QStringLiteral("1.jpg"), QStringLiteral("2.jpg")}));
    QCOMPARE(p.w.LblFileSousu->Caption(), QStringLiteral("2"));
    QCOMPARE(p.messages.faults(), QStringList());
  }

  void keysAreListedInTheHelp() {
    Panes p;
    p.w.mnuKeys->trigger();
    QCOMPARE(p.messages.shown.size(), 1);
    QCOMPARE(p.messages.shown[0].title, QStringLiteral("キー操作"));
    for (const char *key : {"F5", "F6", "F7", "F8", "Shift+Delete", "Ctrl+A", "PgDn", "PgUp", "Enter"})
      QVERIFY2(p.messages.shown[0].text.contains(QString::fromLatin1(key)), key);
  }

  // The left list's selection dropped on the right list or the right folder list: the
  // mode's copy, a move with Shift.
  void dropsFromTheLeftList_data() {
    QTest::addColumn<bool>("onFolderList");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("quick");
    QTest::newRow("file list, copy") << false << false << false;
    QTest::newRow("file list, Shift moves") << false << true << false;
    QTest::newRow("folder list, copy") << true << false << false;
    QTest::newRow("folder list, quick move") << true << true << true;
  }
  void dropsFromTheLeftList() {
    QFETCH(bool, onFolderList);
    QFETCH(bool, shift);
    QFETCH(bool, quick);
    Panes p;
    p.fill(p.left, {QStringLiteral("x.jpg"), QStringLiteral("y.jpg")});
    const Sums before = p.left.checksums();
    if (quick) p.w.Dousa->Item(1)->trigger();
    Panes::select(&p.w.Files1, {QStringLiteral("y.jpg")});
    const std::unique_ptr<QMimeData> data(p.w.File1->SelectionData());
    QWidget *target = onFolderList ? static_cast<QWidget *>(p.w.Dir2) : p.w.File2;
    QVERIFY(offer(target, *data, shift ? Qt::ShiftModifier : Qt::NoModifier));
    QTRY_COMPARE(p.right.checksums(), (Sums{{QStringLiteral("y.jpg"), before[QStringLiteral("y.jpg")]}}));
    QCOMPARE(p.left.names(), shift ? QStringList{QStringLiteral("x.jpg")} : before.keys());
    QCOMPARE(p.messages.faults(), QStringList());
  }

  // Files another program drops on the right list are copied through the file operation,
  // its replace question included (answered here with its Esc answer: the file stays).
  void dropsFromOtherPrograms() {
    Panes p;
    rbtest::TestDir elsewhere;
    p.fill(elsewhere, {QStringLiteral("new photo 写真.jpg"), QStringLiteral("same.jpg")});
    p.fill(p.right, {QStringLiteral("same.jpg.keep")});
    QVERIFY(QFile::rename(p.right.file(QStringLiteral("same.jpg.keep")),
                          p.right.file(QStringLiteral("same.jpg"))));
    QFile::resize(p.right.file(QStringLiteral("same.jpg")), 5);
    const Sums before = p.right.checksums(), theirs = elsewhere.checksums();
    const std::unique_ptr<QMimeData> data(uriList(
        {elsewhere.file(QStringLiteral("new photo 写真.jpg")), elsewhere.file(QStringLiteral("same.jpg"))}));
    QVERIFY(offer(p.w.File2, *data, Qt::NoModifier));
    QTRY_COMPARE(p.right.names().size(), 2);
    QTRY_COMPARE(p.messages.questions().size(), 1);
    QCOMPARE(p.messages.questions()[0].kind, QStringLiteral("replace"));
    QCOMPARE(p.right.checksums(),
             (Sums{{QStringLiteral("new photo 写真.jpg"), theirs[QStringLiteral("new photo 写真.jpg")]},
                   {QStringLiteral("same.jpg"), before[QStringLiteral("same.jpg")]}}));
    QCOMPARE(elsewhere.checksums(), theirs);  // a copy: the other program's files stay
  }

  // Anything else is refused (the no-drop cursor): text, a remote address, a folder, the
  // right list's own files, other programs' files on the folder list, drops in view mode.
  void dropsRefused() {
    Panes p;
    rbtest::TestDir elsewhere;
    p.fill(elsewhere, {QStringLiteral("a.jpg")});
    p.fill(p.right, {QStringLiteral("r.jpg")});
    const Sums before = p.right.checksums();
    QMimeData text;
    text.setText(elsewhere.file(QStringLiteral("a.jpg")));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/a.jpg"))});
    const std::unique_ptr<QMimeData> folder(uriList({elsewhere.path()}));
    const std::unique_ptr<QMimeData> mixed(
        uriList({elsewhere.file(QStringLiteral("a.jpg")), elsewhere.path()}));
    Panes::select(&p.w.Files2, {QStringLiteral("r.jpg")});
    const std::unique_ptr<QMimeData> own(p.w.File2->SelectionData());
    for (const QMimeData *data : {&text, &remote, folder.get(), mixed.get(), own.get()})
      QVERIFY(!offer(p.w.File2, *data, Qt::NoModifier));
    const std::unique_ptr<QMimeData> files(uriList({elsewhere.file(QStringLiteral("a.jpg"))}));
    QVERIFY(!offer(p.w.Dir2, *files, Qt::NoModifier));
    QVERIFY(!offer(p.w.File1, *files, Qt::NoModifier));
    {
      const rb::RunGuard run(&p.w);
      QVERIFY(!offer(p.w.File2, *files, Qt::NoModifier));
    }
    p.w.CmdViewMode->click();
    QVERIFY(!offer(p.w.Dir2, *own, Qt::NoModifier));
    QCoreApplication::processEvents();
    QCOMPARE(p.right.checksums(), before);
    QCOMPARE(p.messages.questions().size(), 0);
  }

  // A press on a selected entry may start a drag of the selection, so it keeps the
  // selection until the button comes up; a click there still selects that entry alone,
  // raising Click once, and a press on an unselected one selects it at once.
  void pressOnTheSelectionWaitsForTheRelease() {
    Panes p;
    p.fill(p.right, {QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")});
    Panes::select(&p.w.Files2, {QStringLiteral("1.jpg"), QStringLiteral("2.jpg")});
    int clicks = 0;
    connect(p.w.File2, &rb::FileListBox::Click, this, [&] { ++clicks; });
    const QPoint second = p.w.File2->ItemRect(1).center();
    QTest::mousePress(p.w.File2, Qt::LeftButton, {}, second);
    QVERIFY(p.w.Files2.Selected(0) && p.w.Files2.Selected(1));
    QCOMPARE(clicks, 0);
    QTest::mouseRelease(p.w.File2, Qt::LeftButton, {}, second);
    QVERIFY(!p.w.Files2.Selected(0) && p.w.Files2.Selected(1) && !p.w.Files2.Selected(2));
    QCOMPARE(clicks, 1);
    QTest::mousePress(p.w.File2, Qt::LeftButton, {}, p.w.File2->ItemRect(2).center());
    QVERIFY(!p.w.Files2.Selected(1) && p.w.Files2.Selected(2));
    QCOMPARE(clicks, 2);
    QTest::mouseRelease(p.w.File2, Qt::LeftButton, {}, p.w.File2->ItemRect(2).center());
    QCOMPARE(clicks, 2);
  }

  // Shift or Ctrl held before the press on a selected entry: moving on starts the drag of
  // the whole selection (Shift asks for a move where it is dropped), and the selection
  // stays; released where it was pressed, it is the click it looks like, Shift extending
  // the selection and Ctrl taking the entry out.
  void modifierHeldOnTheSelectionStillDrags_data() {
    QTest::addColumn<int>("modifier");
    QTest::addColumn<bool>("moveOn");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("Shift, dragged") << int(Qt::ShiftModifier) << true << QStringLiteral("1,2");
    QTest::newRow("Ctrl, dragged") << int(Qt::ControlModifier) << true << QStringLiteral("1,2");
    QTest::newRow("Shift, released there") << int(Qt::ShiftModifier) << false << QStringLiteral("0,1");
    QTest::newRow("Ctrl, released there") << int(Qt::ControlModifier) << false << QStringLiteral("2");
  }
  void modifierHeldOnTheSelectionStillDrags() {
    QFETCH(int, modifier);
    QFETCH(bool, moveOn);
    QFETCH(QString, selectedAfter);
    Panes p;
    p.fill(p.left, {QStringLiteral("0.jpg"), QStringLiteral("1.jpg"), QStringLiteral("2.jpg")});
    rb::FileListBox *list = p.w.File1;
    QTest::mouseClick(list, Qt::LeftButton, {}, list->ItemRect(0).center());
    QTest::mouseClick(list, Qt::LeftButton, Qt::ControlModifier, list->ItemRect(1).center());
    QTest::mouseClick(list, Qt::LeftButton, Qt::ControlModifier, list->ItemRect(2).center());
    QTest::mouseClick(list, Qt::LeftButton, Qt::ControlModifier, list->ItemRect(0).center());  // 1 and 2 now
    const auto mods = Qt::KeyboardModifiers(modifier);
    const QPoint at = list->ItemRect(1).center();
    QTest::mousePress(list, Qt::LeftButton, mods, at);
    if (moveOn) {
      QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, 2 * QApplication::startDragDistance())),
                       list->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton, mods);
      QApplication::sendEvent(list, &move);
      // The drag is over at once on this platform; what it offered stays with the list.
      const QDrag *drag = list->findChild<QDrag *>();
      QVERIFY2(drag, "no drag started");
      QCOMPARE(drag->mimeData()->urls(),
               (QList<QUrl>{QUrl::fromLocalFile(p.left.file(QStringLiteral("1.jpg"))),
                            QUrl::fromLocalFile(p.left.file(QStringLiteral("2.jpg")))}));
    }
    QTest::mouseRelease(list, Qt::LeftButton, mods, at);
    QStringList selected;
    for (int i = 0; i < p.w.Files1.ListCount(); ++i)
      if (p.w.Files1.Selected(i)) selected << QString::number(i);
    QCOMPARE(selected.join(QLatin1Char(',')), selectedAfter);
  }

  // A drag out of a file list offers its selected files as text/uri-list.
  void dragsOfferTheSelection() {
    Panes p;
    p.fill(p.right, {QStringLiteral("1 一.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")});
    Panes::select(&p.w.Files2, {QStringLiteral("1 一.jpg"), QStringLiteral("3.jpg")});
    const std::unique_ptr<QMimeData> data(p.w.File2->SelectionData());
    QVERIFY(data->hasFormat(QStringLiteral("text/uri-list")));
    QCOMPARE(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(p.right.file(QStringLiteral("1 一.jpg"))),
                                        QUrl::fromLocalFile(p.right.file(QStringLiteral("3.jpg")))}));
  }
};

RBTEST_MAIN(TestKeysDrops)
#include "test_keysdrops.moc"
