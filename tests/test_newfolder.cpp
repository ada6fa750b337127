// The new-folder button through the real main window, its name dialog answered by the
// scripted double; and the dialog itself, shown for real through the program's own
// message seam and driven by its keys and buttons.
#include "ListContents.h"
#include "MainWindowFixture.h"
#include "TestVolume.h"
#include "toolkit/CommandButton.h"
#include "toolkit/QtMessageSink.h"
#include "toolkit/TextBox.h"
#include "toolkit/Twips.h"
#include "transfer/FrmFolder.h"

#include <QDirIterator>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTimer>

#include <memory>

using rbtest::ListedNames;
using rbtest::ListedPaths;
using rbtest::RecordingMessages;
using rbtest::TestDir;
using rbtest::TestVolume;

namespace {

const QString DialogTitle = QStringLiteral("新規作成フォルダ名入力");

// Every entry under a folder, "name/" for folders, sorted.
QStringList tree(const QString &root) {
  QStringList lines;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    lines << QDir(root).relativeFilePath(it.filePath()) +
                 (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
  }
  lines.sort();
  return lines;
}

// A message as "text|icon|title".
QString line(const RecordingMessages::Shown &s) {
  const char *icon = s.icon == rb::MessageIcon::Warning ? "warning"
                     : s.icon == rb::MessageIcon::None  ? "none"
                                                        : "?";
  return s.text + QLatin1Char('|') + QLatin1String(icon) + QLatin1Char('|') + s.title;
}

}  // namespace

class TestNewFolder : public QObject {
  Q_OBJECT

 private slots:
  void init() { rbtest::ClearStoredFolders(); }

  // ---- the command, with the name dialog answered by the script ----

  void newFolder_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("before");  // in the right folder: "name/" a folder, "name" a file
    QTest::addColumn<bool>("readOnly");       // the right folder on a read-only mount
    QTest::addColumn<QStringList>("shown");   // "text|icon|title", %R the right folder
    QTest::addColumn<QStringList>("after");   // the right folder's tree, late entries aside
    QTest::addColumn<bool>("reread");         // Dir2 and File2 read anew (DestPath set with them)

    const QString ok = rb::Captions::Ok, cancel = rb::Captions::Cancel,
                  closeBox = RecordingMessages::CloseBox;
    const QString refused = QStringLiteral("フォルダー名「%1」は使えません：%2|warning|新規ホルダー作成");
    const QString dots = QStringLiteral("「.」と「..」はフォルダー自身とその親を指す名前なので使えません");
    const QStringList none;
    auto S = [](const char *s) { return QString::fromUtf8(s); };

    QTest::newRow("キャンセル with a name typed")
        << S("new") << cancel << none << false << none << none << false;
    QTest::newRow("close box with a name typed")
        << S("new") << closeBox << none << false << none << none << false;
    QTest::newRow("close box, nothing typed")
        << QString() << closeBox << none << false << none << none << false;
    QTest::newRow("OK with no name") << QString() << ok << none << false
                                     << QStringList{S(
                                            "ホルダー名が入力されていません|warning|新規ホルダー作成")}
                                     << none << false;
    QTest::newRow("OK with the name of a folder there")
        << S("old") << ok << QStringList{S("old/")} << false
        << QStringList{S("同名フォルダーがあります|warning|Error")} << QStringList{S("old/")} << true;
    QTest::newRow("OK with the name of a file there")
        << S("x.jpg") << ok << QStringList{S("x.jpg")} << false
        << QStringList{S("同名フォルダーがあります|warning|Error")} << QStringList{S("x.jpg")} << true;
    QTest::newRow("OK with a \"/\" in the name")
        << S("a/b") << ok << QStringList{S("a/")} << false
        << QStringList{refused.arg(S("a/b"), S("「/」を含む名前のフォルダーは作れません"))}
        << QStringList{S("a/")} << false;
    QTest::newRow("OK with \"..\"") << S("..") << ok << none << false
                                    << QStringList{refused.arg(S(".."), dots)} << none << false;
    QTest::newRow("OK with \".\"") << S(".") << ok << none << false << QStringList{refused.arg(S("."), dots)}
                                   << none << false;
    QTest::newRow("OK with a NUL in the name")
        << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << ok << none << false
        << QStringList{refused.arg(S("a␀b"), S("NUL 文字を含む名前のフォルダーは作れません"))} << none
        << false;
    QTest::newRow("OK with a Japanese name")
        << S("写真 2024年") << ok << none << false << none << QStringList{S("写真 2024年/")} << true;
    QTest::newRow("OK: the name as typed, spaces and all")
        << S(" 旅行 ") << ok << none << false << none << QStringList{S(" 旅行 /")} << true;
    QTest::newRow("OK with a name too long for the file system")
        << QString(300, QLatin1Char('n')) << ok << none << false
        << QStringList{S("フォルダー「%R/") + QString(300, QLatin1Char('n')) +
                       S("」を作れませんでした：この名前はファイルシステムで使えません|none|Error")}
        << none << false;
    QTest::newRow("OK in a read-only folder")
        << S("new") << ok << QStringList{S("x.jpg")} << true
        << QStringList{S("フォルダー「%R/new」を作れませんでした：アクセスが拒否されました|none|Error")}
        << QStringList{S("x.jpg")} << false;
  }

  void newFolder() {
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QStringList, before);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, after);
    QFETCH(bool, reread);

    TestDir dir;
    for (const QString &e : before) {
      if (e.endsWith(QLatin1Char('/')))
        dir.mkdir(e.chopped(1));
      else
        dir.write(e);
    }
    std::unique_ptr<TestVolume> volume;
    QString right = dir.path();
    if (readOnly) {
      volume = std::make_unique<TestVolume>(TestVolume::ReadOnly, 0, dir.path());
      if (!volume->ok()) QSKIP(qPrintable(volume->reason()));
      right = volume->path();
    }
    rbtest::LoadedWindow win;
    auto &w = win.w;
    w.SetRightFolder(right);
    // Made behind the lists' backs: they show only once the lists are read anew.
    if (!readOnly) {
      dir.write(QStringLiteral("late.jpg"));
      dir.mkdir(QStringLiteral("late"));
    }
    win.messages.answerNextName(QStringLiteral("folderName"), typed, button);
    QTest::mouseClick(w.CmdMdir, Qt::LeftButton);

    QCOMPARE(win.messages.faults(), QStringList());
    const QList<RecordingMessages::Shown> dialogs = win.messages.nameDialogs();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs[0].title, DialogTitle);
    QStringList messages;
    for (const auto &s : win.messages.shown)
      if (!s.nameDialog) messages << line(s);
    for (QString &s : shown) s.replace(QStringLiteral("%R"), right);
    QCOMPARE(messages, shown);
    QStringList expected = after;
    if (!readOnly) expected << QStringLiteral("late.jpg") << QStringLiteral("late/");
    expected.sort();
    QCOMPARE(tree(right), expected);

    QCOMPARE(ListedNames(w.Files2).contains(QStringLiteral("late.jpg")), reread);
    QCOMPARE(ListedPaths(w.Folders2).contains(right + QStringLiteral("/late")), reread);
    for (const QString &made : after)
      if (made.endsWith(QLatin1Char('/')))
        QVERIFY2(ListedPaths(w.Folders2).contains(right + QLatin1Char('/') + made.chopped(1)),
                 qPrintable(made));
    const bool reachedTheFolder =
        reread || (!messages.isEmpty() && messages[0].endsWith(QStringLiteral("|none|Error")));
    QCOMPARE(w.state.DestPath, reachedTheFolder ? right : QString());
  }

  // The left pane is not read anew, even on the same folder.
  void theLeftPaneStaysAsItWas() {
    TestDir dir;
    rbtest::LoadedWindow win;
    auto &w = win.w;
    w.SetLeftFolder(dir.path());
    w.SetRightFolder(dir.path());
    dir.write(QStringLiteral("late.jpg"));
    win.messages.answerNextName(QStringLiteral("folderName"), QStringLiteral("new"), rb::Captions::Ok);
    QTest::mouseClick(w.CmdMdir, Qt::LeftButton);
    QVERIFY(QFileInfo(dir.file(QStringLiteral("new"))).isDir());
    QCOMPARE(ListedNames(w.Files2), QStringList{QStringLiteral("late.jpg")});
    QCOMPARE(ListedNames(w.Files1), QStringList());
    QVERIFY(!ListedPaths(w.Folders1).contains(dir.file(QStringLiteral("new"))));
  }

  // ---- the dialog ----

  void dialogLooks() {
    rbtest::BuiltWindow win;
    rb::transfer::FrmFolder d(&win.w);
    d.Form_Load();
    QCOMPARE(d.windowTitle(), DialogTitle);
    QCOMPARE(d.size(), QSize(rb::Px(3765), rb::Px(1110)));
    QCOMPARE(d.minimumSize(), d.maximumSize());  // a fixed border
    QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!d.windowIcon().isNull());
    QVERIFY(d.windowIcon().cacheKey() != win.w.windowIcon().cacheKey());

    QCOMPARE(d.Text1->geometry(), rb::TwRect(120, 165, 3615, 330));
    QCOMPARE(d.Text1->font().pointSizeF(), 11.25);
    QCOMPARE(d.Text1->Text(), QString());
    QVERIFY(d.Text1->maxLength() >= 1 << 20);  // no limit of its own
    QCOMPARE(d.Command1->Caption(), QStringLiteral("OK"));
    QCOMPARE(d.Command1->geometry(), rb::TwRect(600, 600, 1215, 375));
    QCOMPARE(d.Command2->Caption(), QStringLiteral("キャンセル"));
    QCOMPARE(d.Command2->geometry(), rb::TwRect(2040, 600, 1335, 375));
    for (rb::CommandButton *b : {d.Command1, d.Command2}) {
      QVERIFY(!b->isDefault());
      QVERIFY(!b->autoDefault());
    }
    QCOMPARE(d.Text1->nextInFocusChain(), static_cast<QWidget *>(d.Command1));
    QCOMPARE(d.Command1->nextInFocusChain(), static_cast<QWidget *>(d.Command2));
  }

  // The dialog returns its own answer: OK with the name typed into it; a later dialog
  // starts empty and, closed by its close box, answers nothing.
  void eachDialogAnswersForItself() {
    rbtest::BuiltWindow win;
    const auto answer = [&](const QString &typed, bool ok) {
      rb::transfer::FrmFolder d(&win.w);
      QString before = QStringLiteral("(not shown)");
      QTimer::singleShot(0, &d, [&] {
        before = d.Text1->Text();
        d.Text1->setText(typed);
        if (ok)
          QTest::mouseClick(d.Command1, Qt::LeftButton);
        else
          d.close();
      });
      const rb::NameReply reply = d.ShowModal();
      return std::make_pair(before, reply);
    };
    const auto [firstBefore, first] = answer(QStringLiteral("旅行"), true);
    QCOMPARE(firstBefore, QString());
    QVERIFY(first.ok);
    QCOMPARE(first.name, QStringLiteral("旅行"));
    const auto [secondBefore, second] = answer(QStringLiteral("typed, then closed"), false);
    QCOMPARE(secondBefore, QString());
    QVERIFY(!second.ok);
    QCOMPARE(second.name, QString());
  }

  // The real dialog behind the program's own seam: modal over the main window, the name
  // box focused; Enter and Esc in it do nothing; it is gone once the command goes on.
  void realDialog_data() {
    QTest::addColumn<QString>("closeBy");  // "OK", "Enter on OK", "キャンセル", "close box"
    QTest::addColumn<bool>("folderOk");
    QTest::newRow("OK") << QStringLiteral("OK") << true;
    QTest::newRow("Enter on the focused OK") << QStringLiteral("Enter on OK") << true;
    QTest::newRow("キャンセル") << QStringLiteral("キャンセル") << false;
    QTest::newRow("close box") << QStringLiteral("close box") << false;
  }

  void realDialog() {
    QFETCH(QString, closeBy);
    QFETCH(bool, folderOk);
    TestDir dir;
    rb::QtMessageSink real;
    rb::MainFormRenbanker w{rb::Seams{real}};
    QVERIFY(w.Form_Load());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SetRightFolder(dir.path());
    const QString name = QStringLiteral("新しいフォルダー");

    struct Seen {
      bool modal = false, focused = false, survivedKeys = false;
      QRectF frame, mainFrame;
    } seen;
    QPointer<rb::transfer::FrmFolder> dialog;
    QTimer::singleShot(0, &w, [&] {
      dialog = qobject_cast<rb::transfer::FrmFolder *>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen.modal = dialog->isModal();
      seen.frame = dialog->frameGeometry();
      seen.mainFrame = w.frameGeometry();
      seen.focused = dialog->focusWidget() == dialog->Text1;
      // Typed through the input method, as Japanese text is.
      QInputMethodEvent typed;
      typed.setCommitString(name);
      QApplication::sendEvent(dialog->Text1, &typed);
      QTest::keyClick(dialog->Text1, Qt::Key_Return);
      QTest::keyClick(dialog->Text1, Qt::Key_Escape);
      seen.survivedKeys = dialog && dialog->isVisible() && dialog->Text1->Text() == name;
      if (closeBy == QStringLiteral("OK")) {
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
      } else if (closeBy == QStringLiteral("Enter on OK")) {
        QTest::keyClick(dialog->Text1, Qt::Key_Tab);
        QTest::keyClick(dialog->Command1, Qt::Key_Return);
      } else if (closeBy == QStringLiteral("キャンセル")) {
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
      } else {
        dialog->close();
      }
      if (dialog && dialog->isVisible()) dialog->done(0);  // never leave the test hanging
    });
    QTest::mouseClick(w.CmdMdir, Qt::LeftButton);  // returns once the dialog is gone

    QVERIFY(seen.modal);
    QVERIFY(seen.focused);
    QVERIFY(seen.survivedKeys);
    const QPointF mainMiddle = seen.mainFrame.center(), ownMiddle = seen.frame.center();
    QVERIFY(qAbs(mainMiddle.x() - ownMiddle.x()) <= 1 && qAbs(mainMiddle.y() - ownMiddle.y()) <= 1);
    QVERIFY(!dialog);  // unloaded, not only hidden
    QCOMPARE(tree(dir.path()), folderOk ? QStringList{name + QLatin1Char('/')} : QStringList());
  }
};

RBTEST_MAIN(TestNewFolder)
#include "test_newfolder.moc"
