// Stopping a long run, through the real main window: Esc, キャンセル and the close box on
// the progress window of a copy, a replacing copy, a move across file systems and a trash
// of many files, and Esc during a quick copy and move. The right folder is on an exFAT
// volume (FUSE on a loop device), slow enough that the run is under way when it is
// stopped. Each case reads both folders afterwards (every entry, hidden ones too, by the
// checksum of its content) and what the user was told.
#include "FileTree.h"
#include "FolderContents.h"
#include "HoleFile.h"
#include "MainWindowFixture.h"
#include "ShownWindows.h"
#include "TestVolume.h"
#include "toolkit/ProgressBar.h"
#include "transfer/FrmProgress.h"
#include "transfer/TransferTexts.h"

#include <QDirIterator>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <memory>

using rb::transfer::FrmProgress;
using rbtest::TestVolume;
namespace Captions = rb::Captions;

namespace {

enum class Run { Copy, ReplacingCopy, Move, Trash, QuickCopy, QuickReplacingCopy, QuickMove };
enum class Stop { Esc, CancelButton, CloseBox };

const QString Big = QStringLiteral("big.jpg");
constexpr qint64 BigSize = qint64(512) << 20;
const QStringList Small{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")};
const QByteArray OldBig("what big.jpg held before");
constexpr int TrashedFiles = 1500;

// name -> checksum of every entry of a folder ("/" for a folder), hidden ones too.
QMap<QString, QByteArray> contents(const QString &folder) {
  QMap<QString, QByteArray> entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    entries.insert(it.fileName(),
                   it.fileInfo().isDir() ? QByteArray("/") : rbtest::checksumOf(it.filePath()));
  }
  return entries;
}

void write(const QString &path, const QByteArray &content) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
  QCOMPARE(f.write(content), content.size());
}

QStringList plainMessages(const rbtest::RecordingMessages &messages) {
  QStringList texts;
  for (const auto &s : messages.shown)
    if (!s.question) texts << s.text;
  return texts;
}

void stop(FrmProgress *window, Stop how) {
  switch (how) {
    case Stop::Esc:
      QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
      break;
    case Stop::CancelButton:
      window->CmdCancel->click();
      break;
    case Stop::CloseBox:
      window->close();
      break;
  }
}

QString verbOf(Run run) {
  switch (run) {
    case Run::Move:
    case Run::QuickMove:
      return QStringLiteral("移動");
    case Run::Trash:
      return QStringLiteral("削除");
    default:
      return QStringLiteral("コピー");
  }
}

}  // namespace

Q_DECLARE_METATYPE(Run)
Q_DECLARE_METATYPE(Stop)

class TestCancel : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    m_volume = std::make_unique<TestVolume>(TestVolume::ExFat, 3 << 20);
    if (!m_volume->ok()) QSKIP(qPrintable(m_volume->reason()));
    QTemporaryDir probe;
    rbtest::WriteHoleFile(probe.filePath(Big), BigSize);
    m_bigSum = rbtest::checksumOf(probe.filePath(Big));
  }

  void init() { rbtest::ClearStoredFolders(); }

  // What a run leaves on the volume goes after each case, the trash's folders too.
  void cleanup() {
    if (!m_volume || !m_volume->ok()) return;
    for (const QString &entry :
         QDir(m_volume->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
      QDir(m_volume->file(entry)).removeRecursively();
  }

  void cancel_data() {
    QTest::addColumn<Run>("run");
    QTest::addColumn<Stop>("how");
    const std::pair<Stop, const char *> ways[] = {
        {Stop::Esc, "Esc"}, {Stop::CancelButton, "キャンセル"}, {Stop::CloseBox, "close box"}};
    for (const auto &[how, name] : ways) {
      QTest::addRow("copy, %s", name) << Run::Copy << how;
      QTest::addRow("replacing copy, %s", name) << Run::ReplacingCopy << how;
      QTest::addRow("move across file systems, %s", name) << Run::Move << how;
      QTest::addRow("trash of many files, %s", name) << Run::Trash << how;
    }
    QTest::newRow("quick copy, Esc") << Run::QuickCopy << Stop::Esc;
    QTest::newRow("quick replacing copy, Esc") << Run::QuickReplacingCopy << Stop::Esc;
    QTest::newRow("quick move across file systems, Esc") << Run::QuickMove << Stop::Esc;
  }

  // Stopped while the large file is under way (or, trashing, while files go): the files
  // done before stay done, nothing of the one under way is left, an old file of its name
  // keeps its bytes, a move's sources not yet moved stay where they were; the window is
  // gone and the user is told how many of the selected files were done.
  void cancel() {
    QFETCH(Run, run);
    QFETCH(Stop, how);
    const bool quick = run == Run::QuickCopy || run == Run::QuickReplacingCopy || run == Run::QuickMove;
    const bool replacing = run == Run::ReplacingCopy || run == Run::QuickReplacingCopy;
    const bool moving = run == Run::Move || run == Run::QuickMove;

    QTemporaryDir leftDir;
    const QString left = leftDir.path();
    const QString right = m_volume->file(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(right));
    QMap<QString, QByteArray> leftBefore, rightBefore;
    int selected = 3;
    if (run == Run::Trash) {
      selected = TrashedFiles;
      for (int i = 0; i < TrashedFiles; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        write(right + QLatin1Char('/') + name, rbtest::ContentFor(name));
        rightBefore.insert(name, rbtest::Checksum(rbtest::ContentFor(name)));
      }
    } else {
      for (const QString &name : Small) {
        write(left + QLatin1Char('/') + name, rbtest::ContentFor(name));
        leftBefore.insert(name, rbtest::Checksum(rbtest::ContentFor(name)));
      }
      rbtest::WriteHoleFile(left + QLatin1Char('/') + Big, BigSize);
      leftBefore.insert(Big, m_bigSum);
      if (replacing) {
        write(right + QLatin1Char('/') + Big, OldBig);
        rightBefore.insert(Big, rbtest::Checksum(OldBig));
      }
    }

    rbtest::LoadedWindow win;
    auto &w = win.w;
    if (quick) w.Dousa->Item(1)->trigger();
    w.SetLeftFolder(left);
    w.SetRightFolder(right);
    win.messages.clear();
    rb::FileListModel *list = run == Run::Trash ? &w.Files2 : &w.Files1;
    for (int i = 0; i < list->ListCount(); ++i) list->setSelected(i, true);
    QCOMPARE(list->ListCount(), selected);
    if (run == Run::Trash) win.messages.answerNext(QStringLiteral("trash"), Captions::Yes);
    if (run == Run::ReplacingCopy) win.messages.answerNext(QStringLiteral("replace"), Captions::Overwrite);

    // Stopped once the run is seen under way: the large file's bytes moving (the bar
    // within it, in quick mode), or the trash's window up.
    bool stopped = false;
    QList<float> barValues;
    connect(w.ProgressBar1, &rb::ProgressBar::valueChanged, this, [&](float v) { barValues << v; });
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
      if (stopped) return;
      if (quick) {
        const float v = w.ProgressBar1->Value();
        if (v <= 1 || v >= 2) return;
        stopped = true;
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget *>(&w), Qt::Key_Escape);
        return;
      }
      FrmProgress *window = rbtest::ShownWindow<FrmProgress>();
      if (!window) return;
      if (run != Run::Trash && (window->LblFile->text() != Big || window->ProgressBar->value() == 0)) return;
      stopped = true;
      stop(window, how);
    });
    watch.start();
    if (run == Run::Trash)
      w.CmdDeleat->click();
    else if (quick)
      (moving ? w.CmdQuiqMove : w.CmdQuiqCopy)->click();
    else
      (moving ? w.CmdMove : w.CmdCopy)->click();
    watch.stop();

    QVERIFY(stopped);
    QVERIFY(!rbtest::ShownWindow<FrmProgress>());
    QCOMPARE(win.messages.faults(), QStringList());
    const QMap<QString, QByteArray> leftAfter = contents(left), rightAfter = contents(right);
    int done = 0;
    if (run == Run::Trash) {
      // What went is in the trash, whole; the rest is where it was; some of each.
      const QMap<QString, QByteArray> trashed = contents(m_volume->file(QStringLiteral(".Trash-0/files")));
      QMap<QString, QByteArray> together = rightAfter;
      together.insert(trashed);
      QCOMPARE(together, rightBefore);
      QCOMPARE(QDir(m_volume->file(QStringLiteral(".Trash-0/info"))).entryList(QDir::Files).size(),
               trashed.size());
      done = int(trashed.size());
      QVERIFY2(done < TrashedFiles, "the trash was over before it was stopped");
    } else {
      // a.jpg went; nothing of big.jpg but what was there before; c.jpg not started. On a
      // busy machine the window's last view of the bar may be older than the copy, and the
      // stop may come after big.jpg's last byte: then it went whole, and is told as done.
      const bool bigWent = rightAfter.value(Big) == m_bigSum;
      QMap<QString, QByteArray> expectedRight = rightBefore;
      expectedRight.insert(Small[0], leftBefore[Small[0]]);
      if (bigWent) expectedRight.insert(Big, m_bigSum);
      QCOMPARE(rightAfter, expectedRight);
      QMap<QString, QByteArray> expectedLeft = leftBefore;
      if (moving) {
        expectedLeft.remove(Small[0]);
        if (bigWent) expectedLeft.remove(Big);
      }
      QCOMPARE(leftAfter, expectedLeft);
      done = bigWent ? 2 : 1;
    }
    QCOMPARE(plainMessages(win.messages),
             QStringList{rb::transfer::CancelledText(verbOf(run), selected, done)});
    QCOMPARE(win.messages.shown.last().icon, rb::MessageIcon::Information);
    if (quick) {
      // The bar moved within the large file, and is hidden at 0 again.
      QVERIFY(std::any_of(barValues.begin(), barValues.end(), [](float v) { return v > 1 && v < 2; }));
      QVERIFY(!w.ProgressBar1->isVisible());
      QCOMPARE(w.ProgressBar1->Value(), 0.0f);
    }
    // Both lists read anew.
    QCOMPARE(w.Files2.ListCount(), int(rightAfter.size() - rightAfter.keys(QByteArray("/")).size()));
  }

 private:
  std::unique_ptr<TestVolume> m_volume;
  QByteArray m_bigSum;
};

RBTEST_MAIN(TestCancel)

#include "test_cancel.moc"
