// Quick copy and move through the real main window in quick mode, on real folders: each
// case reads both folders afterwards (every entry, hidden ones too, by the checksum of its
// content), the bar's values as the pass set them, and what the user was told.
#include "FileTree.h"
#include "FolderContents.h"
#include "MainWindowFixture.h"
#include "TestVolume.h"
#include "toolkit/Failure.h"
#include "toolkit/ProgressBar.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>

#include <memory>

using rbtest::ContentFor;
using rbtest::ListedNames;
using rbtest::TestDir;
using rbtest::TestVolume;

namespace {

const QString NoFiles = QStringLiteral("ファイルがありません！");
const QString SelectToCopy = QStringLiteral("コピーするファイルを選択して下さい");
const QString SelectToMove = QStringLiteral("移動するファイルを選択して下さい");

// "name" holds ContentFor(name), "name=was" ContentFor(was), "name/" is a folder,
// "name->target" a symbolic link.
void fill(const QString &folder, const QStringList &lines) {
  for (const QString &line : lines) {
    if (line.endsWith(QLatin1Char('/'))) {
      QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + line));
    } else if (const qsizetype arrow = line.indexOf(QLatin1String("->")); arrow > 0) {
      QVERIFY(QFile::link(line.mid(arrow + 2), folder + QLatin1Char('/') + line.left(arrow)));
    } else {
      const QStringList parts = line.split(QLatin1Char('='));
      QFile f(folder + QLatin1Char('/') + parts[0]);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(ContentFor(parts.value(1, parts[0])));
    }
  }
}

// Every entry of a folder in the same form, by the checksum of each file's content among
// the contents `known` names ("name=?" for any other content); sorted.
QStringList describe(const QString &folder, const QSet<QString> &known) {
  QMap<QByteArray, QString> tagOf;
  for (const QString &k : known) tagOf.insert(rbtest::Checksum(ContentFor(k)), k);
  QStringList lines;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isSymLink()) {
      lines << info.fileName() + QStringLiteral("->") + info.symLinkTarget();
    } else if (info.isDir()) {
      lines << info.fileName() + QLatin1Char('/');
    } else {
      const QString tag = tagOf.value(rbtest::checksumOf(info.filePath()), QStringLiteral("?"));
      lines << (tag == info.fileName() ? tag : info.fileName() + QLatin1Char('=') + tag);
    }
  }
  lines.sort();
  return lines;
}

QSet<QString> tagsOf(const QList<QStringList> &tables) {
  QSet<QString> tags;
  for (const QStringList &lines : tables)
    for (const QString &line : lines)
      if (!line.contains(QLatin1String("->")))
        for (const QString &part : line.split(QLatin1Char('='))) tags.insert(part);
  return tags;
}

QStringList sorted(QStringList l) {
  l.sort();
  return l;
}

QStringList filled(QStringList lines, const QString &left, const QString &right) {
  for (QString &l : lines) l.replace(QStringLiteral("%L"), left).replace(QStringLiteral("%R"), right);
  return lines;
}

// The bar as the pass sets it: each new whole value (a file done, or the 0 at the end) and
// every value with the parts of a file between them, whether the bar was shown then, what
// was on it whenever it was painted, and its painting while a click ran.
class BarWatch : public QObject {
 public:
  explicit BarWatch(rb::ProgressBar *bar) : m_bar(bar) {
    connect(bar, &rb::ProgressBar::valueChanged, this, [this](float v) {
      if (v == float(int(v))) values << v;
      all << v;
      shownAtValue << m_bar->isVisible();
    });
    bar->installEventFilter(this);
  }
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Paint) painted << m_bar->Value();
    return false;
  }

  // Never back, until the 0 the pass ends with.
  bool onlyForward() const {
    for (qsizetype i = 1; i < all.size(); ++i)
      if (all[i] < all[i - 1] && !(all[i] == 0 && i == all.size() - 1)) return false;
    return true;
  }

  QList<float> values, all, painted;
  QList<bool> shownAtValue;

 private:
  rb::ProgressBar *m_bar;
};

// The real window in quick mode with its panes on two folders.
struct Window : rbtest::LoadedWindow {
  Window(const QString &left, const QString &right) {
    if (!QTest::qWaitForWindowExposed(&w)) qFatal("window not exposed");
    w.Dousa->Item(1)->trigger();
    messages.clear();
    w.SetLeftFolder(left);
    w.SetRightFolder(right);
  }
  void select(const QStringList &names) {
    for (int i = 0; i < w.Files1.ListCount(); ++i)
      if (names.contains(w.Files1.List(i))) w.Files1.setSelected(i, true);
  }
  void pass(bool move) { QTest::mouseClick(move ? w.CmdQuiqMove : w.CmdQuiqCopy, Qt::LeftButton); }
  int selectedLeft() const {
    int n = 0;
    for (int i = 0; i < w.Files1.ListCount(); ++i) n += w.Files1.Selected(i);
    return n;
  }
};

QStringList trashed() {
  return QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files"))
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QStringList names(const char *stem, int count) {
  QStringList n;
  for (int i = 0; i < count; ++i) n << QStringLiteral("%1%2.jpg").arg(QLatin1String(stem)).arg(i);
  return n;
}

}  // namespace

class TestQuickTransfer : public QObject {
  Q_OBJECT

 private slots:
  void init() { rbtest::ClearStoredFolders(); }

  // ---- passes end to end ----

  void pass_data() {
    QTest::addColumn<bool>("move");
    // Where the folders are: "temp" two temporary folders; "same" both panes on the left
    // folder; "readonlyRight", "readonlyLeft" that folder read-only (a read-only mount);
    // "tmpfsRight" the right folder on another file system.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("select");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QStringList>("leftAfter");
    QTest::addColumn<QStringList>("rightAfter");
    QTest::addColumn<QList<float>>("values");  // the bar's values as set, in order
    QTest::addColumn<QStringList>("shown");    // messages, %L and %R the folders

    const QStringList ten = names("a", 10);
    const QStringList three{QStringLiteral("a1.jpg"), QStringLiteral("a4.jpg"), QStringLiteral("a7.jpg")};
    QStringList sevenLeft = ten;
    for (const QString &n : three) sevenLeft.removeOne(n);
    const QList<float> oneTwoThree{1, 2, 3, 0};
    const QString temp = QStringLiteral("temp");
    auto L = [](std::initializer_list<const char *> items) {
      QStringList l;
      for (const char *i : items) l << QString::fromUtf8(i);
      return l;
    };

    for (bool move : {false, true}) {
      const char *verb = move ? "move" : "copy";
      const QString select = move ? SelectToMove : SelectToCopy;
      const QString doneNone = move ? QStringLiteral("どのファイルも移動していません。")
                                    : QStringLiteral("どのファイルもコピーしていません。");
      const QString verbText = move ? QStringLiteral("移動") : QStringLiteral("コピー");
      auto failed = [&](const char *file, const char *cause) {
        return QStringList{QStringLiteral("ファイル「%L/%1」を「%R/%1」へ%2できませんでした：%3\n")
                               .arg(QLatin1String(file), verbText, QString::fromUtf8(cause)) +
                           doneNone};
      };

      QTest::addRow("%s: three of ten", verb)
          << move << temp << ten << three << QStringList() << (move ? sevenLeft : ten) << three << oneTwoThree
          << QStringList();
      QTest::addRow("%s: a same-named file is replaced without a question", verb)
          << move << temp << L({"a.jpg", "b.jpg"}) << L({"b.jpg"}) << L({"b.jpg=old", "c.jpg=other"})
          << (move ? L({"a.jpg"}) : L({"a.jpg", "b.jpg"})) << L({"b.jpg", "c.jpg=other"})
          << QList<float>{1, 0} << QStringList();
      QTest::addRow("%s: entries but none selected", verb)
          << move << temp << L({"a.jpg", "b.jpg"}) << QStringList() << L({"c.jpg"}) << L({"a.jpg", "b.jpg"})
          << L({"c.jpg"}) << QList<float>() << QStringList{select};
      QTest::addRow("%s: an empty left list", verb)
          << move << temp << L({"x.txt"}) << QStringList() << L({"c.jpg"}) << L({"x.txt"}) << L({"c.jpg"})
          << QList<float>() << QStringList{NoFiles};
      // The only copy is never touched: every target is the source itself.
      QTest::addRow("%s: both panes on one folder", verb)
          << move << QStringLiteral("same") << L({"a.jpg", "b.jpg", "c.jpg"}) << L({"a.jpg", "c.jpg"})
          << QStringList() << L({"a.jpg", "b.jpg", "c.jpg"}) << QStringList() << QList<float>()
          << QStringList{QStringLiteral("ファイル「%L/a.jpg」を「%L/a.jpg」へ%1できませんでした："
                                        "元のファイルと同じファイルです\n")
                             .arg(verbText) +
                         doneNone};
      // A link in the right folder to the second file: found before the first file is done.
      QTest::addRow("%s: a target that links to its source", verb)
          << move << temp << L({"a.jpg", "b.jpg"}) << L({"a.jpg", "b.jpg"}) << L({"b.jpg->%L/b.jpg"})
          << L({"a.jpg", "b.jpg"}) << L({"b.jpg->%L/b.jpg"}) << QList<float>()
          << failed("b.jpg", "元のファイルと同じファイルです");
      // Not listed as a file, so the pass meets it only as it renames or copies.
      QTest::addRow("%s: a dangling link holds the target's name", verb)
          << move << temp << L({"a.jpg", "b.jpg"}) << L({"b.jpg"}) << L({"b.jpg->%R/gone.jpg"})
          << (move ? L({"a.jpg"}) : L({"a.jpg", "b.jpg"})) << L({"b.jpg"}) << QList<float>{1, 0}
          << QStringList();
      // The link is replaced; the file it leads to is not written through it.
      QTest::addRow("%s: a link to another file holds the target's name", verb)
          << move << temp << L({"a.jpg", "b.jpg"}) << L({"b.jpg"})
          << L({"other.jpg=keep", "b.jpg->%R/other.jpg"}) << (move ? L({"a.jpg"}) : L({"a.jpg", "b.jpg"}))
          << L({"b.jpg", "other.jpg=keep"}) << QList<float>{1, 0} << QStringList();
      QTest::addRow("%s: a folder holds the target's name", verb)
          << move << temp << L({"a.jpg", "b.jpg"}) << L({"a.jpg", "b.jpg"}) << L({"b.jpg/"})
          << L({"a.jpg", "b.jpg"}) << L({"b.jpg/"}) << QList<float>()
          << failed("b.jpg", "同じ名前のフォルダーがあります");
      QTest::addRow("%s: a read-only target", verb)
          << move << QStringLiteral("readonlyRight") << L({"a.jpg", "b.jpg"}) << L({"a.jpg", "b.jpg"})
          << L({"b.jpg=old"}) << L({"a.jpg", "b.jpg"}) << L({"b.jpg=old"}) << QList<float>()
          << failed("a.jpg", "アクセスが拒否されました");
      QTest::addRow("%s: across two file systems", verb)
          << move << QStringLiteral("tmpfsRight") << ten << three << L({"a4.jpg=old"})
          << (move ? sevenLeft : ten) << three << oneTwoThree << QStringList();
    }
    // A move must be able to remove its source before it copies anything.
    QTest::addRow("move: out of a read-only folder")
        << true << QStringLiteral("readonlyLeft") << L({"a.jpg", "b.jpg"}) << L({"a.jpg", "b.jpg"})
        << QStringList() << L({"a.jpg", "b.jpg"}) << QStringList() << QList<float>()
        << QStringList{QStringLiteral("ファイル「%L/a.jpg」を「%R/a.jpg」へ移動できませんでした："
                                      "アクセスが拒否されました\nどのファイルも移動していません。")};
    QTest::addRow("copy: out of a read-only folder")
        << false << QStringLiteral("readonlyLeft") << L({"a.jpg", "b.jpg"}) << L({"b.jpg"}) << QStringList()
        << L({"a.jpg", "b.jpg"}) << L({"b.jpg"}) << QList<float>{1, 0} << QStringList();
  }

  void pass() {
    QFETCH(bool, move);
    QFETCH(QString, place);
    QFETCH(QStringList, left);
    QFETCH(QStringList, select);
    QFETCH(QStringList, right);
    QFETCH(QStringList, leftAfter);
    QFETCH(QStringList, rightAfter);
    QFETCH(QList<float>, values);
    QFETCH(QStringList, shown);

    TestDir leftDir, rightDir;
    std::unique_ptr<TestVolume> volume;
    QString leftPath = leftDir.path(), rightPath = rightDir.path();
    fill(leftPath, left);
    if (place == QStringLiteral("tmpfsRight")) {
      volume = std::make_unique<TestVolume>(TestVolume::Tmpfs, 4096);
      rightPath = volume->path();
    }
    const bool same = place == QStringLiteral("same");
    if (same) rightPath = leftPath;
    fill(rightPath, filled(right, leftPath, rightPath));
    if (place == QStringLiteral("readonlyRight")) {
      volume = std::make_unique<TestVolume>(TestVolume::ReadOnly, 0, rightPath);
      rightPath = volume->path();
    } else if (place == QStringLiteral("readonlyLeft")) {
      volume = std::make_unique<TestVolume>(TestVolume::ReadOnly, 0, leftPath);
      leftPath = volume->path();
    }
    if (volume && !volume->ok()) QSKIP(qPrintable(volume->reason()));
    const QSet<QString> known = tagsOf({left, right, leftAfter, rightAfter});

    Window win(leftPath, rightPath);
    auto &w = win.w;
    win.select(select);
    QCOMPARE(win.selectedLeft(), int(select.size()));
    BarWatch bar(w.ProgressBar1);
    const QStringList trashBefore = trashed();
    win.pass(move);

    QCOMPARE(describe(leftPath, known), sorted(filled(leftAfter, leftPath, rightPath)));
    if (!same) QCOMPARE(describe(rightPath, known), sorted(filled(rightAfter, leftPath, rightPath)));
    QCOMPARE(win.messages.texts(), filled(shown, leftPath, rightPath));
    QVERIFY(win.messages.questions().isEmpty());
    for (const auto &m : win.messages.shown) {
      if (m.text == NoFiles) {
        QCOMPARE(m.icon, rb::MessageIcon::None);
        QCOMPARE(m.title, QString());  // the program's title
      } else if (m.text == SelectToCopy || m.text == SelectToMove) {
        QCOMPARE(m.icon, rb::MessageIcon::Warning);
        QCOMPARE(m.title, QStringLiteral("Error"));
      } else {
        QCOMPARE(m.title, QStringLiteral("Error"));  // the error report
      }
    }
    QCOMPARE(trashed(), trashBefore);  // a move removes its sources for good

    // The bar counted up while it was shown, and is hidden again at 0.
    QCOMPARE(bar.values, values);
    QVERIFY(bar.onlyForward());
    QVERIFY(!bar.shownAtValue.contains(false));
    QVERIFY(!w.ProgressBar1->isVisible());
    QCOMPARE(w.ProgressBar1->Value(), 0.0f);
    QCOMPARE(w.ProgressBar1->Min(), 0.0f);
    if (!select.isEmpty()) QCOMPARE(w.ProgressBar1->Max(), float(select.size()));

    if (shown == QStringList{NoFiles}) {
      QVERIFY(bar.painted.isEmpty());  // never shown
      return;
    }
    // Both lists read anew, as after every pass that got past its first step.
    QStringList rightJpgs;
    for (const QString &n : QDir(rightPath).entryList({QStringLiteral("*.jpg")}, QDir::Files)) rightJpgs << n;
    QCOMPARE(ListedNames(w.Files2), rightJpgs);
    QCOMPARE(win.selectedLeft(), 0);
  }

  // A pass that stops at its second file (the disk is full) says so and how far it got;
  // the next pass over three files counts from 0 to 3 and asks nothing.
  void stopAtTheSecondFileThenAFullPass() {
    TestVolume small(TestVolume::Tmpfs, 128);
    if (!small.ok()) QSKIP(qPrintable(small.reason()));
    TestDir left, other;
    const QByteArray big(80 << 10, 'x');
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg"}) left.write(QString::fromLatin1(n), big);
    Window win(left.path(), small.path());
    auto &w = win.w;
    win.select({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    BarWatch bar(w.ProgressBar1);
    win.pass(false);

    QCOMPARE(win.messages.texts(),
             QStringList{QStringLiteral("ファイル「%1/b.jpg」を「%2/b.jpg」へコピーできませんでした："
                                        "ディスクの空き容量が足りません\n"
                                        "選択した 3 個のうち 1 個をコピーしたところで止めました。")
                             .arg(left.path(), small.path())});
    QCOMPARE(bar.values, (QList<float>{1, 0}));
    QVERIFY(!w.ProgressBar1->isVisible());
    // The first file is there whole, nothing of the second, and no temporary file.
    QCOMPARE(QDir(small.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(rbtest::checksumOf(small.file(QStringLiteral("a.jpg"))), rbtest::Checksum(big));
    QCOMPARE(ListedNames(w.Files2), QStringList{QStringLiteral("a.jpg")});  // lists read anew
    QCOMPARE(win.selectedLeft(), 0);

    win.messages.clear();
    bar.values.clear();
    bar.all.clear();
    w.SetRightFolder(other.path());
    win.select({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    win.pass(false);
    QCOMPARE(bar.values, (QList<float>{1, 2, 3, 0}));
    QCOMPARE(w.ProgressBar1->Max(), 3.0f);
    QVERIFY(win.messages.shown.isEmpty());
    QCOMPARE(other.names(),
             (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
  }

  // A same-named file the copy cannot replace stays whole and no temporary file is left.
  void aFailedReplaceLeavesTheOldFile() {
    TestVolume small(TestVolume::Tmpfs, 128);
    if (!small.ok()) QSKIP(qPrintable(small.reason()));
    TestDir left;
    left.write(QStringLiteral("a.jpg"), QByteArray(116 << 10, 'n'));
    const QByteArray old(20 << 10, 'o');
    {
      QFile f(small.file(QStringLiteral("a.jpg")));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    Window win(left.path(), small.path());
    win.select({QStringLiteral("a.jpg")});
    win.pass(false);
    QCOMPARE(win.messages.texts().size(), 1);
    QVERIFY(win.messages.texts()[0].contains(QStringLiteral("ディスクの空き容量が足りません")));
    QCOMPARE(QDir(small.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(rbtest::checksumOf(small.file(QStringLiteral("a.jpg"))), rbtest::Checksum(old));
  }

  // The pass paints the bar itself while the event loop waits, no more often than the
  // eye needs; the user's clicks meanwhile start nothing, then or afterwards.
  void barIsPaintedWhileThePassHoldsTheWindow() {
    TestDir left, right, elsewhere;
    const QStringList many = names("p", 120);
    const QByteArray content(512 << 10, 'p');
    for (const QString &n : many) left.write(n, content);
    Window win(left.path(), right.path());
    auto &w = win.w;
    win.select(many);
    BarWatch bar(w.ProgressBar1);
    // A click on "->" while the pass runs (it would bring the right pane to the left folder).
    bool posted = false;
    connect(w.ProgressBar1, &rb::ProgressBar::valueChanged, &w, [&](float v) {
      if (v != 1 || posted) return;
      posted = true;
      const QPoint at = w.CmdDouki1->rect().center();
      for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            w.CmdDouki1, new QMouseEvent(t, at, w.CmdDouki1->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                         Qt::NoModifier));
    });
    const QString rightBefore = w.Folders2.Path();
    QElapsedTimer clock;
    clock.start();
    win.pass(false);
    const qint64 took = clock.elapsed();
    // The last paint may be of the 0 the pass ends with, just before the bar goes.
    QList<float> paintedDuringPass = bar.painted;
    if (paintedDuringPass.size() > 1 && paintedDuringPass.last() == 0) paintedDuringPass.removeLast();

    QVERIFY(posted);
    QCOMPARE(bar.values.size(), many.size() + 1);
    QVERIFY(!paintedDuringPass.isEmpty());
    QCOMPARE(paintedDuringPass.first(), 0.0f);  // painted as it was shown
    // One paint an interval, and one before each wait for the disk that lasts as long:
    // far fewer than one a file.
    QVERIFY2(paintedDuringPass.size() <= 2 * took / rb::ProgressBar::PaintInterval + 3,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paintedDuringPass.size()).arg(took)));
    for (qsizetype i = 1; i < paintedDuringPass.size(); ++i)
      QVERIFY(paintedDuringPass[i] >= paintedDuringPass[i - 1]);
    if (took >= 4 * rb::ProgressBar::PaintInterval)  // long enough to show the bar moving
      QVERIFY2(std::any_of(paintedDuringPass.begin(), paintedDuringPass.end(),
                           [&](float v) { return v > 0 && v < float(many.size()); }),
               qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paintedDuringPass.size()).arg(took)));
    QCoreApplication::processEvents();
    QCOMPARE(w.Folders2.Path(), rightBefore);  // the click was dropped, not run after the pass
    QCOMPARE(right.names(), sorted(many));
  }

  // ---- the bar's own rules ----

  void barRefusals_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<float>("minAfter");
    QTest::addColumn<float>("maxAfter");
    QTest::addColumn<float>("valueAfter");
    // From Min 0, Max 3, Value 2.
    QTest::newRow("Max 0: not above Min") << "max" << 0.0f << true << 0.0f << 3.0f << 2.0f;
    QTest::newRow("Max below Min") << "max" << -1.0f << true << 0.0f << 3.0f << 2.0f;
    QTest::newRow("Max a fraction above Min") << "max" << 0.5f << false << 0.0f << 0.5f << 0.5f;
    QTest::newRow("Max below Value: Value follows") << "max" << 1.0f << false << 0.0f << 1.0f << 1.0f;
    QTest::newRow("Min at Max") << "min" << 3.0f << true << 0.0f << 3.0f << 2.0f;
    QTest::newRow("Min above Value: Value follows") << "min" << 2.5f << false << 2.5f << 3.0f << 2.5f;
    QTest::newRow("Value above Max") << "value" << 3.5f << true << 0.0f << 3.0f << 2.0f;
    QTest::newRow("Value below Min") << "value" << -0.5f << true << 0.0f << 3.0f << 2.0f;
    QTest::newRow("Value at Max") << "value" << 3.0f << false << 0.0f << 3.0f << 3.0f;
  }

  void barRefusals() {
    QFETCH(QString, step);
    QFETCH(float, value);
    QFETCH(bool, refused);
    QFETCH(float, minAfter);
    QFETCH(float, maxAfter);
    QFETCH(float, valueAfter);
    rb::ProgressBar bar;
    bar.setMin(0);
    bar.setMax(3);
    bar.setValue(2);
    int failure = 0;
    try {
      if (step == QStringLiteral("max"))
        bar.setMax(value);
      else if (step == QStringLiteral("min"))
        bar.setMin(value);
      else
        bar.setValue(value);
    } catch (const rb::Failure &f) {
      failure = f.number();
    }
    QCOMPARE(failure, refused ? int(rb::Failure::InvalidPropertyValue) : 0);
    QCOMPARE(bar.Min(), minAfter);
    QCOMPARE(bar.Max(), maxAfter);
    QCOMPARE(bar.Value(), valueAfter);
  }
};

RBTEST_MAIN(TestQuickTransfer)
#include "test_quicktransfer.moc"
