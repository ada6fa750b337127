// The one guard of long runs: while it stands, the window it guards takes no input of any
// kind but goes on painting, and closes only once the run is over; windows of the run's
// own (a progress window, a question) take clicks and keys; a second run does not start.
#include "TestSupport.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/QtMessageSink.h"
#include "toolkit/RunGuard.h"
#include "toolkit/Yield.h"

#include <QtTest/qtestspontaneevent.h>
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using rb::RunGuard;

namespace {

// A main window with something for every kind of input, counting what reached it.
class Guarded : public QMainWindow {
 public:
  Guarded() {
    auto *central = new QWidget(this);
    setCentralWidget(central);
    button = new QPushButton(QStringLiteral("変換"), central);
    button->setGeometry(10, 10, 80, 30);
    connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    edit = new QLineEdit(central);
    edit->setGeometry(10, 50, 120, 24);
    bar = new QScrollBar(Qt::Vertical, central);
    bar->setGeometry(150, 10, 16, 120);
    bar->setRange(0, 100);
    menu = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    menu->addAction(QStringLiteral("終了(&X)"));
    shortcut = new QAction(this);
    shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    addAction(shortcut);
    connect(shortcut, &QAction::triggered, this, [this] { ++shortcuts; });
    setAcceptDrops(true);
    resize(300, 200);
  }

  QPushButton *button;
  QLineEdit *edit;
  QScrollBar *bar;
  QMenu *menu;
  QAction *shortcut;
  int clicks = 0, shortcuts = 0, contextMenus = 0, drops = 0, paints = 0;

 protected:
  void contextMenuEvent(QContextMenuEvent *) override { ++contextMenus; }
  void dragEnterEvent(QDragEnterEvent *e) override {
    ++drops;
    e->acceptProposedAction();
  }
  bool event(QEvent *e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return QMainWindow::event(e);
  }
};

// A window of the run's own, shown while it runs.
struct RunWindow : QDialog {
  explicit RunWindow(QWidget *parent) : QDialog(parent) {
    cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setGeometry(10, 10, 90, 30);
    connect(cancel, &QPushButton::clicked, this, [this] { ++clicks; });
    edit = new QLineEdit(this);
    edit->setGeometry(10, 50, 120, 24);
    resize(200, 100);
  }
  QPushButton *cancel;
  QLineEdit *edit;
  int clicks = 0;
};

// An event as the window system delivers it (sendEvent would take it for the program's own).
void fromTheUser(QObject *receiver, QEvent *event) {
  QSpontaneKeyEvent::setSpontaneous(event);
  qApp->notify(receiver, event);
}

// One kind of input to the window; what it changed, as a count.
int give(Guarded &w, const QString &kind) {
  if (kind == QLatin1String("click")) {
    QTest::mouseClick(w.button, Qt::LeftButton);
    return w.clicks;
  }
  if (kind == QLatin1String("keys")) {
    QTest::keyClicks(w.edit, QStringLiteral("ab"));
    return int(w.edit->text().size());
  }
  if (kind == QLatin1String("wheel")) {
    QWheelEvent wheel(QPointF(8, 60), w.bar->mapToGlobal(QPointF(8, 60)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    fromTheUser(w.bar, &wheel);
    return w.bar->value();
  }
  if (kind == QLatin1String("shortcut")) {
    QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
    return w.shortcuts;
  }
  if (kind == QLatin1String("menu accelerator")) {
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    QTest::qWait(0);
    const bool open = w.menu->isVisible();
    w.menu->close();
    return open ? 1 : 0;
  }
  if (kind == QLatin1String("context menu")) {
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(200, 150), w.mapToGlobal(QPoint(200, 150)));
    fromTheUser(w.centralWidget(), &menu);
    return w.contextMenus;
  }
  if (kind == QLatin1String("drop")) {
    QMimeData data;
    data.setText(QStringLiteral("photo.jpg"));
    QDragEnterEvent enter(QPoint(200, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    fromTheUser(&w, &enter);
    return w.drops;
  }
  qFatal("unknown input %s", qPrintable(kind));
}

}  // namespace

class TestRunGuard : public QObject {
  Q_OBJECT

  static void showActive(QWidget &w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
  }

 private slots:
  void inputToTheWindowWaitsOutTheRun_data() {
    QTest::addColumn<QString>("kind");
    for (const char *kind :
         {"click", "keys", "wheel", "shortcut", "menu accelerator", "context menu", "drop"})
      QTest::newRow(kind) << QString::fromLatin1(kind);
  }

  // During the run the input changes nothing; afterwards the same input works.
  void inputToTheWindowWaitsOutTheRun() {
    QFETCH(QString, kind);
    Guarded w;
    showActive(w);
    {
      const RunGuard run(&w);
      QVERIFY(run.active());
      QCOMPARE(give(w, kind), 0);
      rb::DoEvents();
      QCOMPARE(give(w, kind), 0);
    }
    QVERIFY(give(w, kind) > 0);
  }

  void theWindowGoesOnPainting() {
    Guarded w;
    showActive(w);
    const RunGuard run(&w);
    const int before = w.paints;
    w.update();
    QTRY_VERIFY(w.paints > before);
  }

  // A progress window shown by the run, and a question asked by it through the real
  // dialog, answer the user's clicks and keys while the main window does not.
  void theRunsOwnWindowsAreUsable() {
    Guarded w;
    showActive(w);
    const RunGuard run(&w);
    RunWindow progress(&w);
    showActive(progress);
    QTest::mouseClick(progress.cancel, Qt::LeftButton);
    QTest::keyClicks(progress.edit, QStringLiteral("ok"));
    QCOMPARE(progress.clicks, 1);
    QCOMPARE(progress.edit->text(), QStringLiteral("ok"));

    rb::Question q;
    q.kind = QStringLiteral("replace");
    q.text = QStringLiteral("上書きしますか？");
    q.answers = {rb::Captions::Overwrite, rb::Captions::Skip, rb::Captions::Cancel};
    q.applyToAll = rb::Captions::ApplyToAll;
    QTimer::singleShot(0, qApp, [] {
      QPointer<rb::MessageDialog> d = qobject_cast<rb::MessageDialog *>(QApplication::activeModalWidget());
      if (!d) return;
      QTest::mouseClick(d->applyToAllBox(), Qt::LeftButton);
      QTest::keyClick(d, Qt::Key_S);
      if (d && d->isVisible()) d->done(0);
    });
    const rb::Reply reply = rb::QtMessageSink().ask(&w, q);
    QCOMPARE(reply.answer, rb::Captions::Skip);
    QVERIFY(reply.applyToAll);

    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.clicks, 0);
  }

  void aSecondRunDoesNotStart() {
    Guarded w;
    QVERIFY(!RunGuard::Running());
    {
      const RunGuard first(&w);
      QVERIFY(first.active());
      {
        const RunGuard second(&w);
        QVERIFY(!second.active());
        QVERIFY(RunGuard::Running());
      }
      QVERIFY(RunGuard::Running());  // the refused one took nothing with it
      QTest::mouseClick(w.button, Qt::LeftButton);
      QCOMPARE(w.clicks, 0);
    }
    QVERIFY(!RunGuard::Running());
    const RunGuard next(&w);
    QVERIFY(next.active());
  }

  // A close during the run (the close box, or code) closes the window once the run is
  // over, not before.
  void aCloseWaitsForTheRunsEnd_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("close box") << true;
    QTest::newRow("by code") << false;
  }

  void aCloseWaitsForTheRunsEnd() {
    QFETCH(bool, closeBox);
    Guarded w;
    showActive(w);
    {
      const RunGuard run(&w);
      if (closeBox) {
        QCloseEvent close;
        fromTheUser(w.windowHandle(), &close);
        QVERIFY(!close.isAccepted());
      } else {
        w.close();
      }
      rb::DoEvents();
      QVERIFY(w.isVisible());
    }
    QTRY_VERIFY(!w.isVisible());
  }
};

RBTEST_MAIN(TestRunGuard)
#include "test_runguard.moc"
