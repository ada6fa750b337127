// The kinds of pictures through the real main window and its reader processes: files that
// crash, abort or hang a reader among dated pictures numbered by the date taken (the
// hostile media exiv2's own tests keep, and a stand-in reader that misbehaves on purpose),
// and each kind a camera or a phone writes (HEIC, PNG, WebP, TIFF, RAW, all of them with
// their companions) listed, numbered in the order of their dates, renamed, taken back and
// shown in view mode. Every case checks the whole folder by checksum.
#include "ExifJpeg.h"
#include "FolderContents.h"
#include "LocalTimes.h"
#include "MainWindowFixture.h"
#include "ReaderFiles.h"
#include "platform/StateFiles.h"
#include "rename/FrmPreview.h"
#include "rename/PreviewModel.h"
#include "toolkit/Picture.h"
#include "toolkit/Question.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QTimer>

using rbtest::L;
using rbtest::S;
using rbtest::TestDir;
using Column = rb::rename::PreviewModel::Column;

namespace {

QByteArray ContentOf(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder holds exactly these contents, by name.
void ExpectFolder(const TestDir &dir, const QMap<QString, QByteArray> &contents) {
  QMap<QString, QByteArray> expected;
  for (auto it = contents.cbegin(); it != contents.cend(); ++it)
    expected.insert(it.key(), rbtest::Checksum(*it));
  const QMap<QString, QByteArray> actual = dir.checksums();
  if (actual == expected) return;
  QStringList shown;
  for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
    QString origin = S("?");
    for (auto c = contents.cbegin(); c != contents.cend(); ++c)
      if (rbtest::Checksum(*c) == *it) origin = c.key();
    shown << it.key() + S(" holds what ") + origin + S(" should");
  }
  QFAIL(qPrintable(shown.join(S(", "))));
}

struct Window : rbtest::LoadedWindow {
  using LoadedWindow::LoadedWindow;

  void byTaken(bool companions) {
    w.Bangou->Item(1)->trigger();
    if (w.BangouRaw->isChecked() != companions) w.BangouRaw->trigger();
  }
  // The folder on the right, every file selected (全選択), numbered "p" from 1.
  void allOf(const QString &folder, const QString &digits) {
    w.SetRightFolder(folder);
    QTest::mouseClick(w.CmdAllFile, Qt::LeftButton);
    numbering(S("p"), S("1"), digits);
  }
  rb::rename::FrmPreview *openPreview() {
    w.FilePreview->trigger();
    return w.findChild<rb::rename::FrmPreview *>();
  }
};

// How often a widget was painted while it was watched.
struct PaintCount : QObject {
  int count = 0;
  explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

}  // namespace

class TestKinds : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    rbtest::ClearStoredFolders();
    QDir(rb::platform::stateFolder()).removeRecursively();
  }

  // Dated JPEGs with a file among every few that kills, aborts or stops its reader, all
  // under JPEG names: 撮影日時の順, 全選択, the preview, then 変換. Both finish and the window
  // lives; the dated pictures take their places by their dates, the others by their
  // modified times, shown as 読めません. The program's reader meets the hostile media (which
  // it never parses: they are videos); a stand-in reader crashes, aborts, ends, hangs,
  // floods its memory and answers nonsense, so the case runs wherever the media are not.
  void hostileFilesAmongDatedPictures_data() {
    QTest::addColumn<bool>("standIn");
    QTest::newRow("the program's reader, hostile media") << false;
    QTest::newRow("a stand-in reader that misbehaves") << true;
  }
  void hostileFilesAmongDatedPictures() {
    QFETCH(bool, standIn);
    QStringList hostile;
    const QDir media(QStringLiteral(RB_SOURCE_DIR "/../shared/hostile-media"));
    if (standIn) {
      hostile = L({"crash", "abort", "hang", "exit", "hog", "garble"});
    } else {
      for (const QString &f : media.entryList({S("*.mp4"), S("*.mov")}, QDir::Files)) hostile << f;
      if (hostile.isEmpty()) QSKIP(qPrintable(S("no hostile media at ") + media.path()));
    }
    TestDir dir;
    const int count = int(hostile.size()) * 3;
    // File k is dated (or, hostile, modified) the later the earlier its name: the date order
    // runs against the names. A dated file's own modified time lies far off, so a date read
    // wrongly shows.
    const QDateTime base = rbtest::LocalTime(S("2023-07-01 10:00:00"));
    QMap<QString, QByteArray> contents;
    QStringList names, kinds, dates;  // by the order expected
    int hostileIndex = 0;
    for (int k = count - 1; k >= 0; --k) {
      const QString name = S("IMG_%1.jpg").arg(1000 + k);
      const bool bad = k % 3 == 1;
      const QDateTime at = base.addSecs(qint64(count - k) * 10 + (bad ? 5 : 0));
      QByteArray content;
      if (!bad) {
        const std::string exif = at.toString(S("yyyy:MM:dd HH:mm:ss")).toStdString();
        content = standIn ? QByteArray("date ") + exif.c_str()
                          : rbtest::jpegWithExif(rbtest::smallJpeg(quint32(k + 1)), {.original = exif});
      } else if (standIn) {
        content = hostile[hostileIndex++ % hostile.size()].toLatin1();
      } else {
        content = ContentOf(media.filePath(hostile[hostileIndex++ % hostile.size()]));
      }
      dir.write(name, content);
      rbtest::SetModified(dir.file(name), bad ? at : rbtest::LocalTime(S("2030-01-01 00:00:00")));
      contents.insert(name, content);
      names << name;
      kinds << (bad ? S("読めません") : S("撮影日時"));
      dates << at.toString(S("yyyy/MM/dd HH:mm:ss"));
    }
    QVERIFY(hostileIndex >= hostile.size());

    rb::readers::ReaderPoolOptions quick;
    quick.readers = 3;
    quick.deadlineMs = 700;
    quick.memoryCap = qint64(256) << 20;
    Window win(standIn ? QStringLiteral(STANDIN_EXE) : rbtest::BuildReader(),
               standIn ? quick : rb::readers::ReaderPoolOptions());
    auto &w = win.w;
    win.byTaken(false);
    win.allOf(dir.path(), S("2"));
    // The window paints while the readers read: its event loop runs meanwhile.
    int turnsWhileReading = 0;
    QTimer turns;
    turns.setInterval(10);
    connect(&turns, &QTimer::timeout, this, [&] {
      if (!w.findChild<rb::rename::FrmPreview *>()) ++turnsWhileReading;
    });
    turns.start();
    QPointer<rb::rename::FrmPreview> preview = win.openPreview();
    turns.stop();
    QVERIFY(preview);
    // A hung reader takes its deadline (700 ms): at a turn every 10 ms, the loop turned many
    // times; one that stood still meanwhile turns once afterwards, for the timer fallen due.
    if (standIn)
      QVERIFY2(turnsWhileReading > 5,
               qPrintable(S("the event loop turned %1 times while a reader hung").arg(turnsWhileReading)));
    const rb::rename::PreviewModel &model = preview->model();
    QCOMPARE(model.rowCount(), count);
    for (int r = 0; r < count; ++r) {
      const QString row = model.text(r, Column::OldName) + S(" > ") + model.text(r, Column::NewName) +
                          S(" ") + model.text(r, Column::Date) + S(" ") + model.text(r, Column::DateKind);
      QCOMPARE(row, names[r] + S(" > p%1.jpg ").arg(r + 1, 2, 10, QLatin1Char('0')) + dates[r] + S(" ") +
                        kinds[r]);
    }
    const size_t reads = w.TakenDatesRead().reads();
    QTest::mouseClick(preview->CmdHenkan, Qt::LeftButton);
    QTRY_VERIFY(!preview);
    QCOMPARE(win.messages.texts(), QStringList());
    QVERIFY(w.isVisible());
    QCOMPARE(w.TakenDatesRead().reads(), reads);  // the run read no file again
    if (standIn) QVERIFY(w.Readers().failed() > 0);
    QMap<QString, QByteArray> after;
    for (int r = 0; r < count; ++r)
      after.insert(S("p%1.jpg").arg(r + 1, 2, 10, QLatin1Char('0')), contents[names[r]]);
    ExpectFolder(dir, after);
  }

  // Each kind: three pictures (a RAW, a picture with its RAW and sidecar) dated against
  // their names' order, made by the tools a camera's files are made with. Listed by the
  // kind, numbered by the dates through the readers, renamed to the kind's extension (or
  // each its own), taken back with Ctrl+Z, then shown in view mode: every picture's
  // colours on the screen.
  void eachKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("along");
    QTest::addColumn<QStringList>("files");  // "name@recipe@day@colour"; recipe "-": a sidecar's text
    QTest::addColumn<QStringList>("after");  // "new=old"
    QTest::newRow("HEIC") << 11 << false
                          << L({"IMG_1.HEIC@heic@3@0", "IMG_2.heic@heic@1@1", "IMG_3.HEIF@heic@2@2"})
                          << L({"p1.heic=IMG_2.heic", "p2.heic=IMG_3.HEIF", "p3.heic=IMG_1.HEIC"});
    QTest::newRow("PNG") << 8 << false << L({"a.png@png eXIf@2@0", "b.png@png XMP@3@1", "c.png@png eXIf@1@2"})
                         << L({"p1.png=c.png", "p2.png=a.png", "p3.png=b.png"});
    QTest::newRow("WebP") << 9 << false << L({"a.webp@webp@3@0", "b.WEBP@webp@2@1", "c.webp@webp@1@2"})
                          << L({"p1.webp=c.webp", "p2.webp=b.WEBP", "p3.webp=a.webp"});
    QTest::newRow("TIFF") << 10 << false << L({"a.tif@tiff@2@0", "b.TIFF@tiff@1@1", "c.tiff@tiff@3@2"})
                          << L({"p1.tif=b.TIFF", "p2.tif=a.tif", "p3.tif=c.tiff"});
    QTest::newRow("RAW only") << 12 << false
                              << L({"DSC_1.NEF@raw@3@0", "IMG_2.CR2@raw@1@1", "IMG_3.dng@raw@2@2"})
                              << L({"p1.CR2=IMG_2.CR2", "p2.dng=IMG_3.dng", "p3.NEF=DSC_1.NEF"});
    QTest::newRow("every picture, companions along")
        << 13 << true
        << L({"IMG_1.HEIC@heic@3@0", "IMG_1.CR2@raw@4@1", "IMG_1.xmp@-@0@0", "IMG_2.png@png eXIf@1@2",
              "IMG_3.jpg@jpeg@2@3"})
        << L({"p1.png=IMG_2.png", "p2.jpg=IMG_3.jpg", "p3.HEIC=IMG_1.HEIC", "p3.CR2=IMG_1.CR2",
              "p3.xmp=IMG_1.xmp"});
  }
  void eachKind() {
    QFETCH(int, kind);
    QFETCH(bool, along);
    QFETCH(QStringList, files);
    QFETCH(QStringList, after);
    const QList<QColor> colours = {QColor(230, 20, 20), QColor(20, 200, 20), QColor(20, 20, 230),
                                   QColor(230, 230, 20)};
    TestDir dir;
    QMap<QString, QByteArray> before;
    QMap<QString, QColor> colourOf;
    for (const QString &spec : files) {
      const QStringList p = spec.split(QLatin1Char('@'));
      const QString path = dir.file(p[0]);
      if (p[1] == QLatin1String("-")) {
        dir.write(p[0], "<x:xmpmeta/>");
      } else {
        QString why;
        const QColor colour = colours[p[3].toInt()];
        if (!rbtest::MakeKind(p[1].toLatin1(), path, &why, rbtest::twoTone(128, 96, colour, Qt::gray),
                              S("2024:03:0%1 10:00:00").arg(p[2])))
          QSKIP(qPrintable(S("cannot make ") + p[0] + S(": ") + why));
        colourOf.insert(p[0], colour);
      }
      before.insert(p[0], ContentOf(path));
    }
    Window win;
    auto &w = win.w;
    w.Kaku->Item(kind)->trigger();
    win.byTaken(along);
    win.allOf(dir.path(), S("1"));
    QCOMPARE(w.Files2.ListCount(), int(colourOf.size()));
    QTest::mouseClick(w.CmdRename, Qt::LeftButton);
    QCOMPARE(win.messages.texts(), QStringList());
    QMap<QString, QByteArray> renamed;
    for (const QString &e : after)
      renamed.insert(e.section(QLatin1Char('='), 0, 0), before[e.section(QLatin1Char('='), 1)]);
    ExpectFolder(dir, renamed);

    win.messages.answerNext(S("undo"), rb::Captions::Yes);
    w.activateWindow();
    w.File2->setFocus();
    QTest::keyClick(w.File2, Qt::Key_Z, Qt::ControlModifier);
    ExpectFolder(dir, before);

    // View mode steps through the list: each picture's own colours, decoded by Qt or by a
    // reader.
    const QStringList told = win.messages.texts();  // the undo's question
    QTest::mouseClick(w.CmdViewMode, Qt::LeftButton);
    QCOMPARE(w.Files3.ListCount(), int(colourOf.size()));
    for (int i = 0; i < w.Files3.ListCount(); ++i) {
      if (i > 0) QTest::mouseClick(w.CmdNext, Qt::LeftButton);
      const QString name = w.Files3.List(i);
      QCOMPARE(w.Image1->Picture().Size(), QSize(128, 96));
      QVERIFY2(rbtest::near(win.shownColour(), colourOf[name]),
               qPrintable(name + S(": ") + QString::number(win.shownColour(), 16)));
    }
    QCOMPARE(win.messages.texts(), told);
    QCOMPARE(win.messages.faults(), QStringList());
    // All of it without a metadata or HEIF library in the window's process.
    QFile maps(S("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return;
    const QByteArray mapped = maps.readAll();
    for (const char *library : {"libexiv2", "libheif", "libde265", "libraw"})
      QVERIFY2(!mapped.contains(library), library);
  }

  // The replace question shows both pictures of every kind small, as it shows a JPEG: a
  // copy onto a file of the same name, answered スキップ, nothing replaced.
  void replaceQuestionShowsEveryKind_data() {
    QTest::addColumn<QByteArray>("recipe");
    QTest::addColumn<QString>("name");
    QTest::newRow("HEIC, by a reader") << QByteArray("heic") << S("IMG_1.HEIC");
    QTest::newRow("RAW, its preview by a reader") << QByteArray("raw") << S("DSC_1.NEF");
    QTest::newRow("WebP, by Qt") << QByteArray("webp") << S("a.webp");
    QTest::newRow("TIFF, by Qt") << QByteArray("tiff") << S("a.tif");
  }
  void replaceQuestionShowsEveryKind() {
    QFETCH(QByteArray, recipe);
    QFETCH(QString, name);
    TestDir left, right;
    QString why;
    if (!rbtest::MakeKind(recipe, left.file(name), &why,
                          rbtest::twoTone(128, 96, QColor(230, 20, 20), Qt::gray)) ||
        !rbtest::MakeKind(recipe, right.file(name), &why,
                          rbtest::twoTone(128, 96, QColor(20, 20, 230), Qt::gray)))
      QSKIP(qPrintable(why));
    const QByteArray incoming = ContentOf(left.file(name)), existing = ContentOf(right.file(name));
    Window win;
    auto &w = win.w;
    w.Kaku->Item(13)->trigger();
    w.SetLeftFolder(left.path());
    w.SetRightFolder(right.path());
    w.Files1.setSelected(0, true);
    win.messages.answerNext(S("replace"), rb::Captions::Skip);
    QTest::mouseClick(w.CmdCopy, Qt::LeftButton);
    const QList<rbtest::RecordingMessages::Shown> asked = win.messages.questions();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].extraContent);
    QWidget parent;
    const QWidget *extra = asked[0].extraContent(&parent);
    QList<QLabel *> pictures;
    for (QLabel *l : extra->findChildren<QLabel *>())
      if (l->objectName() == QLatin1String("picture")) pictures << l;
    QCOMPARE(pictures.size(), 2);
    const QList<QColor> colours = {QColor(230, 20, 20), QColor(20, 20, 230)};
    for (int i = 0; i < 2; ++i) {
      const QImage shown = pictures[i]->pixmap().toImage();
      QCOMPARE(shown.size(), QSize(96, 72));  // the picture itself, small
      QVERIFY2(rbtest::near(shown.pixel(48, 18), colours[i]),
               qPrintable(QString::number(shown.pixel(48, 18), 16)));
    }
    ExpectFolder(right, {{name, existing}});
    ExpectFolder(left, {{name, incoming}});
  }

  // A file no reader can show fails as a broken picture does, with the reader's cause; the
  // picture before it stays on the screen, and the window paints on while the reader is
  // waited for.
  void aPictureNoReaderCanShow() {
    TestDir dir;
    dir.write(S("a.heic"), "pixels 64 48");  // the stand-in's own picture
    dir.write(S("b.heic"), "hang");
    rb::readers::ReaderPoolOptions quick;
    quick.pictureDeadlineMs = 700;
    Window win(QStringLiteral(STANDIN_EXE), quick);
    auto &w = win.w;
    w.Kaku->Item(11)->trigger();
    w.SetRightFolder(dir.path());
    QTest::mouseClick(w.CmdViewMode, Qt::LeftButton);
    QCOMPARE(w.Image1->Picture().Size(), QSize(64, 48));
    PaintCount painted(w.Image1);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, w.Image1, [&] { w.Image1->update(); });
    repaint.start(20);
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    repaint.stop();
    QVERIFY2(painted.count >= 10, qPrintable(QString::number(painted.count)));  // of about 35
    QCOMPARE(win.messages.texts().size(), 1);
    QVERIFY2(win.messages.texts()[0].contains(S("b.heic")) &&
                 win.messages.texts()[0].contains(S("時間内に読み終わりませんでした")),
             qPrintable(win.messages.texts()[0]));
    QCOMPARE(w.Image1->Picture().Size(), QSize(64, 48));
    QCOMPARE(w.LblFileCount->Caption(), S("2"));
  }
};

RBTEST_MAIN(TestKinds)
#include "test_kinds.moc"
