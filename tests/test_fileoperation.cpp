// The file-operation engine on its own, without the main window: each policy of its
// options (on a clash ask, replace or refuse; on an error ask or stop; a delete into the
// trash or for good; progress in the window or on a bar, and their cancel) on real files
// in temporary folders, and on the test volumes where a volume's own ways matter. The
// questions and messages go through the scripted message seam, which records them.
#include "FileTree.h"
#include "HoleFile.h"
#include "ShownWindows.h"
#include "TestSupport.h"
#include "TestVolume.h"
#include "toolkit/JobDelegate.h"
#include "toolkit/ProgressBar.h"
#include "transfer/FileOperation.h"
#include "transfer/FrmProgress.h"
#include "transfer/TransferTexts.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <memory>

using rb::transfer::OperationKind;
using rb::transfer::OperationOptions;
using rb::transfer::OperationResult;
using rbtest::FileTree;
using rbtest::TestVolume;
using Clash = OperationOptions::Clash;
using Errors = OperationOptions::Errors;
using Removal = OperationOptions::Removal;
using Progress = OperationOptions::Progress;
namespace Captions = rb::Captions;

// Runs real copies, moves and deletes through one small delegate, Ui, and compares the disk, the
// recorded questions and the returned result with what each row expects. The table-driven tests
// follow one path: fill temporary folders or a test volume, queue the answers, run the operation,
// then check the recorder before the files. Folder contents and messages are written as text, with
// %S and %T for paths that exist only once a row runs. The types declared here travel through
// QTest columns, which hold their values in QVariant and so need them as metatypes.
Q_DECLARE_METATYPE(rbtest::TestVolume::Kind)
Q_DECLARE_METATYPE(Clash)
Q_DECLARE_METATYPE(Errors)
Q_DECLARE_METATYPE(Removal)
Q_DECLARE_METATYPE(Progress)

namespace {

// A window of its own for the operation's windows, the recording seam, a bar.
class Ui final : public rb::JobDelegate {
 public:
  // The pointers handed out stay owned by this object, so it has to outlive the operation that
  // uses them; in run() the operation is a local and ends first.
  QWidget *window() const override { return m_window.get(); }
  rb::MessageSink &messages() const override { return recorded; }
  rb::ProgressBar *bar() const override { return m_bar.get(); }

  // "kind|answer" or "kind|answer|all", in the order the questions are to come.
  void script(const QStringList &answers) {
    // "transferError|X|all" splits into three parts and passes true as the last argument,
    // "replace|X" into two and passes false. Only the presence of a third part counts, not its
    // text, and the first two must be there.
    for (const QString &a : answers) {
      const QStringList parts = a.split(QLatin1Char('|'));
      recorded.answerNext(parts.at(0), parts.at(1), parts.size() > 2);
    }
  }
  QStringList askedKinds() const {
    QStringList kinds;
    for (const auto &q : recorded.questions()) kinds << q.kind;
    return kinds;
  }

  OperationResult run(OperationKind kind, const QString &from, const QStringList &names, const QString &to,
                      const OperationOptions &options) {
    rb::transfer::OperationRequest request;
    request.kind = kind;
    request.sourceFolder = from;
    // The request carries names as bytes in the file system's encoding, while the folders stay
    // QString; a name is converted here once and the tables can stay in plain text.
    for (const QString &n : names) request.names.push_back(QFile::encodeName(n));
    request.targetFolder = to;
    rb::transfer::FileOperation operation(*this);
    return operation.Run(request, options);
  }

  // Mutable because messages() is const yet has to hand out a sink that records. It is public so
  // that a test can queue answers before the run and read the questions after it.
  mutable rbtest::RecordingMessages recorded;

 private:
  // The order of these two members matters: the bar is built with the window as its parent, so the
  // window must exist first. Destruction runs in reverse, so the bar goes before its parent; the
  // other way round the window would delete its child and the bar's own pointer would delete it
  // again.
  std::unique_ptr<QWidget> m_window = std::make_unique<QWidget>();
  std::unique_ptr<rb::ProgressBar> m_bar = std::make_unique<rb::ProgressBar>(m_window.get());
};

// Works on a copy, so the caller's list keeps its order. The tables list files in reading order,
// which is not the sorted one: "a (2).jpg" sorts before "a.jpg", because a space comes before a
// dot.
QStringList sorted(QStringList lines) {
  lines.sort();
  return lines;
}

QStringList tellTexts(const OperationResult &done) {
  QStringList texts;
  for (const auto &n : done.tell) texts << n.text;
  return texts;
}

// The source lines a move leaves: those whose content did not arrive.
QStringList leftAfterMove(const QStringList &source, const QStringList &targetAfter) {
  QStringList left;
  for (const QString &line : source) {
    // Compares what follows the first equals sign and not the name, so a file that arrived as "a
    // (2).jpg=src-a" still counts as moved. With "a.jpg=old-a" and "b.jpg=src-b" in the target,
    // only "a.jpg=src-a" is left. Folder and link lines have no equals sign and give an empty
    // content, which matches no source. This works only while the source files differ in content.
    const QString content = line.section(QLatin1Char('='), 1);
    bool arrived = false;
    for (const QString &t : targetAfter) arrived = arrived || t.section(QLatin1Char('='), 1) == content;
    if (!arrived) left << line;
  }
  return left;
}

}  // namespace

// A slot with a _data partner runs once for each row, with new folders or volumes and a new Ui, so
// no row sees another's files or answers. The trash is the exception: it is shared by the rows,
// and remove() empties it itself.
class TestFileOperation : public QObject {
  Q_OBJECT

 private slots:
  // a.jpg and b.jpg into a folder that holds a.jpg: what each clash policy makes of it,
  // under each error policy where it matters.
  void clash_data() {
    // The rows stream their values in the order of these columns, so a column added or moved here
    // means the same change in each row below.
    QTest::addColumn<bool>("move");
    QTest::addColumn<Clash>("clash");
    QTest::addColumn<Errors>("errors");
    QTest::addColumn<QStringList>("target");  // lines of the target folder before
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("targetAfter");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("stop");  // the stop's text, %S and %T the folders ("" none)
    // Counts the files that arrived out of the two asked for. A file kept under a second name
    // counts, a skipped one does not.
    QTest::addColumn<int>("done");

    const QString a = QStringLiteral("a.jpg=src-a"), b = QStringLiteral("b.jpg=src-b");
    const QString oldA = QStringLiteral("a.jpg=old-a");
    const QStringList none, R{QStringLiteral("replace")}, E{QStringLiteral("transferError")};
    for (const bool move : {false, true}) {
      const char *op = move ? "move" : "copy";
      // Goes into the stop texts by arg(), which replaces only a percent sign followed by a
      // number. %S and %T therefore survive it and are filled in when the row runs.
      const QString verb = move ? QStringLiteral("移動") : QStringLiteral("コピー");
      QTest::addRow("%s, ask: overwrite", op) << move << Clash::Ask << Errors::Ask << QStringList{oldA}
                                              << QStringList{QStringLiteral("replace|") + Captions::Overwrite}
                                              << QStringList{a, b} << R << QString() << 2;
      QTest::addRow("%s, ask: skip", op) << move << Clash::Ask << Errors::Ask << QStringList{oldA}
                                         << QStringList{QStringLiteral("replace|") + Captions::Skip}
                                         << QStringList{oldA, b} << R << QString() << 1;
      // Three files are there afterwards but two count as done: the old a.jpg stays as it was, and
      // the new one takes a free name beside it.
      QTest::addRow("%s, ask: keep both", op)
          << move << Clash::Ask << Errors::Ask << QStringList{oldA}
          << QStringList{QStringLiteral("replace|") + Captions::KeepBoth}
          << QStringList{oldA, QStringLiteral("a (2).jpg=src-a"), b} << R << QString() << 2;
      QTest::addRow("%s, replace: no question", op)
          << move << Clash::Replace << Errors::Stop << QStringList{oldA} << none << QStringList{a, b} << none
          << QString() << 2;
      // Under Refuse the clash is an error, so the question that comes is of the kind
      // transferError and not replace. Skipping it passes over a.jpg alone, and b.jpg still
      // arrives.
      QTest::addRow("%s, refuse, errors asked: skipped", op)
          << move << Clash::Refuse << Errors::Ask << QStringList{oldA}
          << QStringList{QStringLiteral("transferError|") + Captions::Skip} << QStringList{oldA, b} << E
          << QString() << 1;
      // b.jpg has no clash and could be copied, yet the target stays as it was and nothing counts
      // as done: one refused name ends the whole run.
      QTest::addRow("%s, refuse, stop at errors", op)
          << move << Clash::Refuse << Errors::Stop << QStringList{oldA} << none << QStringList{oldA} << none
          << QStringLiteral(
                 "ファイル「%S/a.jpg」を「%T/a.jpg」へ%1できませんでした："
                 "同じ名前のファイルまたはフォルダーがすでにあります\nどのファイルも%1していません。")
                 .arg(verb)
          << 0;
      // What cannot be replaced stops the run before the first file is touched.
      QTest::addRow("%s, replace: a folder holds the second name", op)
          << move << Clash::Replace << Errors::Stop << QStringList{QStringLiteral("b.jpg/")} << none
          << QStringList{QStringLiteral("b.jpg/")} << none
          << QStringLiteral(
                 "ファイル「%S/b.jpg」を「%T/b.jpg」へ%1できませんでした："
                 "同じ名前のフォルダーがあります\nどのファイルも%1していません。")
                 .arg(verb)
          << 0;
      // The link in the target leads back to the source file, so replacing through it would put
      // the file onto itself. The link is made with a full path but is read back by the name at
      // its end, which is why the expected line has no %S.
      QTest::addRow("%s, replace: the second name links to its source", op)
          << move << Clash::Replace << Errors::Stop << QStringList{QStringLiteral("b.jpg->%S/b.jpg")} << none
          << QStringList{QStringLiteral("b.jpg->b.jpg")} << none
          << QStringLiteral(
                 "ファイル「%S/b.jpg」を「%T/b.jpg」へ%1できませんでした："
                 "元のファイルと同じファイルです\nどのファイルも%1していません。")
                 .arg(verb)
          << 0;
    }
  }

  void clash() {
    QFETCH(bool, move);
    QFETCH(Clash, clash);
    QFETCH(Errors, errors);
    QFETCH(QStringList, target);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, targetAfter);
    QFETCH(QStringList, asked);
    QFETCH(QString, stop);
    QFETCH(int, done);
    QTemporaryDir left, right;
    const FileTree from(left.path()), to(right.path());
    const QStringList source{QStringLiteral("a.jpg=src-a"), QStringLiteral("b.jpg=src-b")};
    // Turns the placeholders into this row's folders. It takes its lines by value, so the fetched
    // columns stay as written, and it serves the target before, the target after and, as a list of
    // one, the stop's text.
    const auto filled = [&](QStringList lines) {
      for (QString &l : lines)
        l.replace(QStringLiteral("%S"), left.path()).replace(QStringLiteral("%T"), right.path());
      return lines;
    };
    QVERIFY(from.make(source));
    QVERIFY(to.make(filled(target)));

    Ui ui;
    ui.script(answers);
    OperationOptions options{clash, errors, Removal::Trash, Progress::Window};
    const OperationResult result =
        ui.run(move ? OperationKind::Move : OperationKind::Copy, left.path(),
               {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, right.path(), options);

    QCOMPARE(ui.recorded.faults(), QStringList());
    QCOMPARE(ui.askedKinds(), asked);
    // A run that stops before its first file still counts as started; those rows differ from the
    // others only by a stop and by done being 0.
    QVERIFY(result.started);
    QCOMPARE(result.done, done);
    QCOMPARE(result.total, 2);
    QCOMPARE(result.stop ? result.stop->description() : QString(), filled({stop}).front());
    QCOMPARE(tellTexts(result), QStringList());
    QCOMPARE(to.read(), sorted(filled(targetAfter)));
    // A copy must leave the source whole. After a move only the files whose content did not arrive
    // may remain, so a refused move leaves both and a completed one leaves none.
    QCOMPARE(from.read(), move ? sorted(leftAfterMove(source, targetAfter)) : sorted(source));
  }

  // Failures the volume makes: a name FAT refuses (known before any file is touched) and
  // a disk that fills at the second of three files; asked about, or the stop.
  void errors_data() {
    QTest::addColumn<TestVolume::Kind>("volume");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<Errors>("errors");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("arrived");  // the names in the target folder after
    QTest::addColumn<QStringList>("asked");    // the questions' texts begin so (%S, %T)
    QTest::addColumn<QStringList>("tell");     // what is told begins so
    QTest::addColumn<QString>("stop");         // the stop's text begins so ("" none)
    QTest::addColumn<QString>("stopEnd");      // and ends so
    QTest::addColumn<int>("done");

    // FAT does not allow a colon in a file name, so the first name fails there however much room
    // is left, while c.jpg is free to go.
    const QStringList refused{QStringLiteral("a:b.jpg"), QStringLiteral("c.jpg")};
    const QStringList three{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    const QString refusedQuestion = QStringLiteral("「%S/a:b.jpg」を「%T」にコピーできません：");
    const QString skip = QStringLiteral("transferError|") + Captions::Skip;
    QTest::newRow("FAT refuses a name, skipped")
        << TestVolume::Fat << refused << Errors::Ask << QStringList{skip}
        << QStringList{QStringLiteral("c.jpg")} << QStringList{refusedQuestion} << QStringList() << QString()
        << QString() << 1;
    // Cancelling at the question ends the run, so c.jpg does not arrive although nothing is wrong
    // with it. The stop stays empty: the user's cancel is not reported as an error.
    QTest::newRow("FAT refuses a name, cancelled")
        << TestVolume::Fat << refused << Errors::Ask
        << QStringList{QStringLiteral("transferError|") + Captions::Cancel} << QStringList()
        << QStringList{refusedQuestion} << QStringList() << QString() << QString() << 0;
    // Only the beginning and the end of this stop are given; the reason that stands between them
    // is not compared.
    QTest::newRow("FAT refuses a name, the stop")
        << TestVolume::Fat << refused << Errors::Stop << QStringList() << QStringList() << QStringList()
        << QStringList() << QStringLiteral("ファイル「%S/a:b.jpg」を「%T/a:b.jpg」へコピーできませんでした：")
        << QStringLiteral("\nどのファイルもコピーしていません。") << 0;
    // The answer for all covers what follows: b.jpg is asked about, c.jpg fails for the same
    // reason without a question and is told of in the result instead.
    QTest::newRow("a full disk, skip all")
        << TestVolume::Tmpfs << three << Errors::Ask << QStringList{skip + QStringLiteral("|all")}
        << QStringList{QStringLiteral("a.jpg")}
        << QStringList{QStringLiteral(
               "「%S/b.jpg」を「%T/b.jpg」にコピーできません：ディスクの空き容量が足りません")}
        << QStringList{QStringLiteral(
               "次の 1 件はコピーできなかったため、スキップしました：\n"
               "「%S/c.jpg」を「%T/c.jpg」にコピーできません：ディスクの空き容量が足りません")}
        << QString() << QString() << 1;
    QTest::newRow("a full disk, the stop")
        << TestVolume::Tmpfs << three << Errors::Stop << QStringList() << QStringList{QStringLiteral("a.jpg")}
        << QStringList() << QStringList()
        << QStringLiteral(
               "ファイル「%S/b.jpg」を「%T/b.jpg」へコピーできませんでした：ディスクの空き容量が足りません\n"
               "選択した 3 個のうち 1 個をコピーしたところで止めました。")
        << QString() << 1;
  }

  void errors() {
    QFETCH(TestVolume::Kind, volume);
    QFETCH(QStringList, source);
    QFETCH(Errors, errors);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, arrived);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, tell);
    QFETCH(QString, stop);
    QFETCH(QString, stopEnd);
    QFETCH(int, done);
    // Sizes are in KiB. Each source file has 80 KiB, so a volume of 128 takes the first, but not a
    // second, since two need 160. The FAT volume has ample room, so that only the name can fail
    // there.
    TestVolume target(volume, volume == TestVolume::Fat ? 1024 : 128);
    if (!target.ok()) QSKIP(qPrintable(target.reason()));
    QTemporaryDir left;
    for (const QString &name : source) {
      QFile f(left.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      // Each file is filled with the first letter of its name, so the files of a row differ and
      // the checksums below would notice one file's content under another's name.
      f.write(QByteArray(80 << 10, name.at(0).toLatin1()));
    }
    const auto filled = [&](QString text) {
      return text.replace(QStringLiteral("%S"), left.path()).replace(QStringLiteral("%T"), target.path());
    };

    Ui ui;
    ui.script(answers);
    const OperationResult result = ui.run(OperationKind::Copy, left.path(), source, target.path(),
                                          {Clash::Ask, errors, Removal::Trash, Progress::Window});

    QCOMPARE(ui.recorded.faults(), QStringList());
    const auto questions = ui.recorded.questions();
    // The counts are compared first, so that the loop cannot index past the questions that were
    // really asked. The same holds for the told texts below.
    QCOMPARE(questions.size(), asked.size());
    for (int i = 0; i < asked.size(); ++i)
      QVERIFY2(questions.at(i).text.startsWith(filled(asked.at(i))), qPrintable(questions.at(i).text));
    const QStringList told = tellTexts(result);
    QCOMPARE(told.size(), tell.size());
    for (int i = 0; i < tell.size(); ++i)
      QVERIFY2(told.at(i).startsWith(filled(tell.at(i))), qPrintable(told.at(i)));
    QCOMPARE(bool(result.stop), !stop.isEmpty());
    if (result.stop) {
      QVERIFY2(result.stop->description().startsWith(filled(stop)), qPrintable(result.stop->description()));
      QVERIFY2(result.stop->description().endsWith(stopEnd), qPrintable(result.stop->description()));
    }
    QCOMPARE(result.done, done);
    // What arrived is whole, and nothing else is there (no temporary file either).
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), arrived);
    for (const QString &name : arrived)
      QCOMPARE(rbtest::checksumOf(target.file(name)), rbtest::checksumOf(left.filePath(name)));
  }

  // A delete asks first, into the trash or for good; only はい touches anything, and a
  // delete for good leaves nothing in the trash.
  void remove_data() {
    QTest::addColumn<Removal>("removal");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("question");
    // What Enter chooses depends on the risk: yes for the trash, from which files can come back,
    // and no for a delete for good. Escape means no in both cases.
    QTest::addColumn<QString>("enterAnswer");
    QTest::addColumn<bool>("gone");
    QTest::addColumn<bool>("trashed");
    const QString toTrash = QStringLiteral("2 個の項目をごみ箱に移動しますか？");
    const QString forGood =
        QStringLiteral("2 個の項目を完全に削除しますか？削除したファイルは元に戻せません。");
    QTest::newRow("trash, はい") << Removal::Trash << Captions::Yes << QStringLiteral("trash") << toTrash
                                 << Captions::Yes << true << true;
    QTest::newRow("trash, いいえ") << Removal::Trash << Captions::No << QStringLiteral("trash") << toTrash
                                   << Captions::Yes << false << false;
    QTest::newRow("for good, はい") << Removal::ForGood << Captions::Yes << QStringLiteral("permanentDelete")
                                    << forGood << Captions::No << true << false;
    QTest::newRow("for good, いいえ") << Removal::ForGood << Captions::No << QStringLiteral("permanentDelete")
                                      << forGood << Captions::No << false << false;
  }

  void remove() {
    QFETCH(Removal, removal);
    QFETCH(QString, answer);
    QFETCH(QString, kind);
    QFETCH(QString, question);
    QFETCH(QString, enterAnswer);
    QFETCH(bool, gone);
    QFETCH(bool, trashed);
    QTemporaryDir dir;
    const FileTree tree(dir.path());
    const QStringList files{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")};
    QVERIFY(tree.make(files));
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
    // Empties the trash left by the row before. Without this, the files trashed by the first row
    // would still be there in the second, which expects none. The data folder named by the
    // variable must therefore be one that belongs to the tests.
    QDir(trash).removeRecursively();

    Ui ui;
    ui.recorded.answerNext(kind, answer);
    OperationOptions options = OperationOptions::Standard();
    options.removal = removal;
    const OperationResult result =
        ui.run(OperationKind::Delete, dir.path(), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")},
               QString(), options);

    QCOMPARE(ui.recorded.faults(), QStringList());
    const auto q = ui.recorded.questions();
    QCOMPARE(q.size(), 1);
    QCOMPARE(q[0].text, question);
    QCOMPARE(q[0].enterAnswer, enterAnswer);
    QCOMPARE(q[0].escapeAnswer, Captions::No);
    QCOMPARE(result.done, gone ? 2 : 0);
    QCOMPARE(tree.read(), gone ? QStringList() : files);
    QCOMPARE(QDir(trash).entryList(QDir::Files | QDir::Hidden),
             trashed ? (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}) : QStringList());
  }

  // Stopped by the user while the large second file is under way, on the bar (Esc) or in
  // the progress window (キャンセル): the first file is there whole, nothing of the second
  // nor the third, and the result tells how far the run got.
  void cancel_data() {
    QTest::addColumn<Progress>("progress");
    QTest::newRow("bar, Esc") << Progress::Bar;
    QTest::newRow("progress window, キャンセル") << Progress::Window;
  }

  void cancel() {
    QFETCH(Progress, progress);
    // The size is in KiB, so this is a volume of 2 GiB. The big file of 1.5 GiB fits, and the copy
    // can end early only through the cancel, not through a full disk.
    TestVolume exfat(TestVolume::ExFat, 2 << 20);
    if (!exfat.ok()) QSKIP(qPrintable(exfat.reason()));
    QTemporaryDir left;
    const FileTree from(left.path());
    QVERIFY(from.make({QStringLiteral("a.jpg=src-a"), QStringLiteral("c.jpg=src-c")}));
    // Long enough to copy that the progress window, after its half second, sees it under way.
    rbtest::WriteHoleFile(left.filePath(QStringLiteral("big.jpg")), qint64(1536) << 20);

    Ui ui;
    bool stopped = false;
    QTimer watch;
    watch.setInterval(10);
    // The run below blocks this function, so the ticks arrive only while the operation handles
    // events during its copying. The flag is set before the key or the click goes out, so a tick
    // that comes in meanwhile does not cancel a second time.
    connect(&watch, &QTimer::timeout, this, [&] {
      if (stopped) return;
      if (progress == Progress::Bar) {
        const float v = ui.bar()->Value();
        // The bar counts whole files plus the part done of the current one. A value strictly
        // between 1 and 2 means that a.jpg is complete and big.jpg is partly copied; at exactly 1
        // or 2 it would be between files.
        if (v <= 1 || v >= 2) return;
        stopped = true;
        QTest::keyClick(ui.window(), Qt::Key_Escape);
        return;
      }
      rb::transfer::FrmProgress *window = rbtest::ShownWindow<rb::transfer::FrmProgress>();
      // The window is looked up at each tick, since it does not exist at first. The name alone is
      // not enough: a value above zero shows that some of big.jpg has been copied, so there is
      // something to clean up.
      if (!window || window->LblFile->text() != QLatin1String("big.jpg") || window->ProgressBar->value() == 0)
        return;
      stopped = true;
      window->CmdCancel->click();
    });
    watch.start();
    OperationOptions options = OperationOptions::Quick();
    options.progress = progress;
    const OperationResult result = ui.run(
        OperationKind::Copy, left.path(),
        {QStringLiteral("a.jpg"), QStringLiteral("big.jpg"), QStringLiteral("c.jpg")}, exfat.path(), options);
    watch.stop();

    // Shows that the cancel was really sent. A copy that finished before a tick caught it under
    // way fails here, and not at the less telling checks that follow.
    QVERIFY(stopped);
    QVERIFY(!rbtest::ShownWindow<rb::transfer::FrmProgress>());
    QCOMPARE(ui.recorded.shown.size(), 0);  // told by the result, not shown
    // A cancel sets both cancelled and aborted but no stop, which is kept for errors.
    QVERIFY(result.cancelled);
    QVERIFY(result.aborted);
    QVERIFY(!result.stop);
    QCOMPARE(result.done, 1);
    QCOMPARE(tellTexts(result), QStringList{rb::transfer::CancelledText(QStringLiteral("コピー"), 3, 1)});
    QCOMPARE(FileTree(exfat.path()).read(), QStringList{QStringLiteral("a.jpg=src-a")});
    QCOMPARE(QDir(left.path()).entryList(QDir::Files).size(), 3);
    if (progress == Progress::Bar) {
      // The bar has to be hidden and back at zero when the run returns, also after a cancel, so
      // that the next operation does not begin with this one's progress.
      QVERIFY(!ui.bar()->isVisible());
      QCOMPARE(ui.bar()->Value(), 0.0f);
    }
  }

  // The replace question's own content, as the real dialog shows it: both files side by
  // side, a small picture of each that is a picture.
  void replaceQuestionShowsBothFiles() {
    QTemporaryDir left, right;
    const FileTree from(left.path()), to(right.path());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(from.path(QStringLiteral("a.jpg")), "JPEG"));
    const QDateTime fresh = QDateTime::fromString(QStringLiteral("2001-02-03T04:05:06"), Qt::ISODate);
    const QDateTime old = QDateTime::fromString(QStringLiteral("1999-12-31T23:59:58"), Qt::ISODate);
    QVERIFY(to.make({QStringLiteral("a.jpg=old-a")}));
    // The times are set after the contents are written, because writing would change them again.
    // Fixed times let the label texts be compared exactly.
    QVERIFY(from.stamp(QStringLiteral("a.jpg"), fresh));
    QVERIFY(to.stamp(QStringLiteral("a.jpg"), old));
    // The size of the JPEG depends on the encoder, so it is read from the disk and not written
    // into the expected text.
    const qint64 size = QFileInfo(from.path(QStringLiteral("a.jpg"))).size();

    // The double records only that there is content; the question is kept to build it.
    struct Capture final : rb::JobDelegate {
      struct Sink final : rb::MessageSink {
        rbtest::RecordingMessages inner;
        // Keeps the function that builds the question's content beyond ask(), whose question is
        // only a reference for the length of the call. It stays empty if no question came, which
        // the check after the run catches.
        std::function<QWidget *(QWidget *)> build;
        void show(QWidget *p, const QString &t, rb::MessageIcon i, const QString &ti) override {
          inner.show(p, t, i, ti);
        }
        rb::Reply ask(QWidget *p, const rb::Question &q) override {
          build = q.extraContent;
          return inner.ask(p, q);
        }
        rb::NameReply askName(QWidget *p, const rb::NameRequest &r) override { return inner.askName(p, r); }
      };
      QWidget *window() const override { return nullptr; }
      rb::MessageSink &messages() const override { return sink; }
      rb::ProgressBar *bar() const override { return m_bar.get(); }
      mutable Sink sink;
      std::unique_ptr<rb::ProgressBar> m_bar = std::make_unique<rb::ProgressBar>();
    } capture;
    // Skip lets the run end without touching the target, so the old file can still be compared at
    // the end.
    capture.sink.inner.answerNext(QStringLiteral("replace"), Captions::Skip);
    rb::transfer::OperationRequest request{OperationKind::Copy, left.path(), {"a.jpg"}, {},
                                           right.path(),        nullptr};
    rb::transfer::FileOperation(capture).Run(request, OperationOptions::Standard());

    QVERIFY(capture.sink.build);
    QWidget parent;
    // The content is built here after the operation has returned and its object is gone, so the
    // function must carry all it needs and may not reach back into the operation.
    QWidget *extra = capture.sink.build(&parent);
    QVERIFY(extra);
    QStringList texts;
    QList<QLabel *> pictures;
    for (QLabel *l : extra->findChildren<QLabel *>()) {
      texts << l->text();
      if (l->objectName() == QLatin1String("picture")) pictures << l;
    }
    QVERIFY2(texts.contains(QStringLiteral("a.jpg\n%1 バイト\n2001/02/03 04:05:06").arg(size)),
             qPrintable(texts.join(QLatin1Char('|'))));
    // The five bytes are the text "old-a", which is the whole content of the target file.
    QVERIFY2(texts.contains(QStringLiteral("a.jpg\n5 バイト\n1999/12/31 23:59:58")),
             qPrintable(texts.join(QLatin1Char('|'))));
    // Both files get a picture label, also the old one, whose name ends in .jpg but whose content
    // is plain text. Only the first, the source's, is required to hold an image.
    QCOMPARE(pictures.size(), 2);
    QVERIFY(!pictures[0]->pixmap().isNull());
    // The picture of 64 by 48 is scaled by 1.5 in both directions, so its shape of 4 to 3 is kept.
    QCOMPARE(pictures[0]->pixmap().size(), QSize(96, 72));  // the picture itself, small
    QCOMPARE(to.read(), QStringList{QStringLiteral("a.jpg=old-a")});
  }
};

RBTEST_MAIN(TestFileOperation)

#include "test_fileoperation.moc"
