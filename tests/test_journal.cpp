// The rename journal through the real main window on real folders: what a run writes
// before its first rename, a run refused where no journal can be written, the undo of the
// last runs, a stopped run offered to be finished or taken back, a run found cut short at
// the start, and the preview of a run with every reason the plan refuses a file. Each case
// checks the whole folder afterwards: every content under the name it must carry. The
// journal's own rules (its file, its store, the moves of an undo) are proven without the
// window (test_journalrules).
#include "FolderContents.h"
#include "MainWindowFixture.h"
#include "NameTakenDuringRun.h"
#include "PlatformLayer.h"
#include "ShownLog.h"
#include "TestVolume.h"
#include "platform/StateFiles.h"
#include "rename/FrmPreview.h"
#include "rename/JournalRecord.h"
#include "rename/JournalStore.h"
#include "rename/PreviewModel.h"
#include "rename/RunJournal.h"
#include "toolkit/RunGuard.h"

#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeView>

using rb::rename::JournalRecord;
using rb::rename::JournalStore;
using rbtest::TestDir;

namespace {

using rbtest::L;
using rbtest::S;

// The real window after its start, the undo item set.
struct Window : rbtest::LoadedWindow {
  // Each case that builds a Window gets the state after Form_Shown, so a journal left unfinished
  // by an earlier step would already have been dealt with here. Cases that must watch the start
  // itself use rbtest::BuiltWindow instead.
  Window() { w.Form_Shown(); }

  // One run: "select|head|start|digits", select "all" or names joined by ",".
  void run(const QString &folder, const QString &spec) {
    const QStringList p = spec.split(QLatin1Char('|'));
    w.SetRightFolder(folder);
    w.Files2.Refresh();
    selectInFile2(p[0]);
    numbering(p[1], p[2], p[3]);
    QTest::mouseClick(w.CmdRename, Qt::LeftButton);
  }

  QStringList listed() const {
    QStringList names;
    for (int i = 0; i < w.Files2.ListCount(); ++i) names << w.Files2.List(i);
    names.sort();
    return names;
  }
};

// Drops the whole state folder. Journals outlive a window, so without this one case would find the
// runs of another: the undo item would start enabled, or a cut-short run would raise the recovery
// question.
void clearJournals() { QDir(rb::platform::stateFolder()).removeRecursively(); }

// Changes by hand between the runs and what comes after: "a>b" renames, "name=x" writes
// the content of x to name (a new file, or a changed one), "-name" removes.
void byHand(const TestDir &dir, const QStringList &changes) {
  // The changes are made in the order given. The leading "-" is tested first, then ">", and what
  // is left is taken as "name=x".
  for (const QString &c : changes) {
    if (c.startsWith(QLatin1Char('-'))) {
      // A QVERIFY that fails here leaves only this helper. The failure is recorded, but the
      // calling case goes on to its own checks.
      QVERIFY(QFile::remove(dir.file(c.mid(1))));
    } else if (const qsizetype arrow = c.indexOf(QLatin1Char('>')); arrow > 0) {
      QVERIFY(QFile::rename(dir.file(c.left(arrow)), dir.file(c.mid(arrow + 1))));
    } else {
      // "a.jpg=new" writes the content that belongs to the name "new" into a.jpg, so the folder
      // check can tell this file from the one that was a.jpg before.
      const qsizetype eq = c.indexOf(QLatin1Char('='));
      dir.write(c.left(eq), rbtest::ContentFor(c.mid(eq + 1)));
    }
  }
}

// XDG_STATE_HOME for the length of one case.
class StateHome {
 public:
  // The old value is taken before it is replaced, and put back by the destructor even when a
  // failing QVERIFY or a QSKIP returns early from the case.
  explicit StateHome(const QString &path) : m_old(qgetenv("XDG_STATE_HOME")) {
    qputenv("XDG_STATE_HOME", QFile::encodeName(path));
  }
  // A variable that was unset comes back empty, which the XDG base directory rules treat as unset.
  ~StateHome() { qputenv("XDG_STATE_HOME", m_old); }

 private:
  QByteArray m_old;
};

// Goes through the menu action as a user would, then finds the preview among the window's
// children. The result is null when no preview was opened, so callers check it before use.
rb::rename::FrmPreview *openPreview(Window &win) {
  win.w.FilePreview->trigger();
  return win.w.findChild<rb::rename::FrmPreview *>();
}

}  // namespace

class TestJournal : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every data row as well as before every plain case, so no row sees
  // the journals of the row before it.
  void init() {
    rbtest::ClearStoredFolders();
    clearJournals();
  }

  // The journal is on the disk, whole, before the first rename: each file with its three
  // names and its identity. Once the run is over it is marked ended.
  void journalBeforeTheFirstRename_data() {
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("entries");  // old>temporary>final
    QTest::addColumn<int>("steps");
    // Two files that each go through a temporary name make 2 x 2 = 4 steps. The direct run below
    // renames its one file straight to p1.jpg in a single step, yet its journal still carries the
    // temporary name.
    QTest::newRow("two-phase") << "all" << L({"a.jpg>az0temp.jpg>p1.jpg", "b.jpg>bz0temp.jpg>p2.jpg"}) << 4;
    QTest::newRow("direct") << "b.jpg" << L({"b.jpg>bz0temp.jpg>p1.jpg"}) << 1;
  }

  // Reads the journal from inside the run, through the hook on the first rename, and again after
  // the run. The first must have no end, the second must have one with the right number of steps.
  void journalBeforeTheFirstRename() {
    QFETCH(QString, select);
    QFETCH(QStringList, entries);
    QFETCH(int, steps);
    TestDir dir;
    rbtest::Populate(dir, {S("a.jpg"), S("b.jpg")});
    // The facts are taken before the run, while the files still have their old names. Afterwards
    // those names are gone and there would be nothing to compare the journal's identities with.
    QHash<QByteArray, rb::platform::EntryFacts> before;
    rb::platform::FolderHandle folder;
    QVERIFY(folder.open(dir.path()).ok());
    for (const QByteArray &name : {QByteArray("a.jpg"), QByteArray("b.jpg")})
      QVERIFY(folder.stat(name, before[name]).ok());

    Window win;
    std::optional<JournalRecord> seen;
    QString seenWhy;
    // The hook fires after each rename, so done == 1 is the earliest moment it offers. A journal
    // found then cannot have been put off until the end of the run.
    win.runs.afterRename = [&](size_t done) {
      if (done != 1) return;
      // Exactly one unfinished journal must be there. With none or several, seen stays empty and
      // the QVERIFY2 after the run fails.
      const std::vector<JournalStore::Listed> open = JournalStore::Unfinished();
      if (open.size() == 1) seen = JournalStore::Read(open.front().path, seenWhy);
    };
    win.run(dir.path(), select + S("|p|1|1"));
    QCOMPARE(win.messages.texts(), QStringList());

    QVERIFY2(seen, qPrintable(seenWhy));
    QVERIFY(!seen->end);
    QCOMPARE(seen->folder, QFile::encodeName(dir.path()));
    QVERIFY(seen->folderIdentity == folder.identity());
    QStringList got;
    // The expected strings are put together from each entry's three names in journal order, so the
    // order of the files is tested as well.
    for (const rb::rename::JournalEntry &e : seen->entries) {
      got << QString::fromUtf8(e.oldName + '>' + e.temporaryName + '>' + e.finalName);
      QVERIFY(rb::rename::SameFile(e.identity, before[e.oldName], rb::platform::VolumeKind::Other));
      // Compared on its own besides SameFile, so the case also fails if the journal keeps a wrong
      // inode that SameFile lets pass.
      QCOMPARE(e.identity.inode, before[e.oldName].inode);
    }
    QCOMPARE(got, entries);
    const std::vector<JournalStore::Listed> all = JournalStore::List();
    QCOMPARE(all.size(), size_t(1));
    QVERIFY(all.front().summary.end);
    // 4 steps for the two-phase row and 1 for the direct one: renames are counted here, not files.
    QCOMPARE(all.front().summary.end->stepsDone, quint32(steps));
    QVERIFY(!all.front().summary.end->stopped);
    QVERIFY(win.w.FileUndo->isEnabled());
  }

  // Where no journal can be written the run does not start: a message names the record
  // and the cause, and no file is renamed.
  void noJournalNoRun_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("a file where the state folder should be") << "file";
    QTest::newRow("a read-only volume") << "read-only";
  }

  // The state folder is made unusable before the window exists, then a normal run is asked for.
  // What must come out is an unchanged folder, one error and no undo.
  void noJournalNoRun() {
    QFETCH(QString, where);
    TestDir home;
    // Declared out here so that the mounted volume lasts to the end of the case; only the
    // read-only row creates one.
    std::unique_ptr<rbtest::TestVolume> volume;
    QString state = home.file(S("state"));
    if (where == QLatin1String("file")) {
      // A plain file now stands where the state folder should be, so no folder can be made at that
      // path.
      home.write(S("state"));
    } else {
      volume = std::make_unique<rbtest::TestVolume>(rbtest::TestVolume::ReadOnly, 0, home.mkdir(S("empty")));
      // Where the volume cannot be set up the row is skipped, not failed.
      if (!volume->ok()) QSKIP(qPrintable(volume->reason()));
      state = volume->path();
    }
    // Set before the window is built, and since locals are destroyed in reverse order, the
    // variable is put back only after the window is gone.
    const StateHome stateHome(state);
    TestDir dir;
    const QStringList files{S("a.jpg"), S("b.jpg"), S("c.jpg")};
    rbtest::Populate(dir, files);
    Window win;
    win.run(dir.path(), S("all|p|1|1"));
    rbtest::VerifyFolder(dir, files);
    rbtest::VerifyShown(win.messages, {S("変換の記録&") + state + S("&書けません&一つも変更していません")});
    QCOMPARE(win.messages.shown.first().title, S("Error"));
    QCOMPARE(win.listed(), files);
    // A refused run leaves nothing to take back, so the undo item stays off.
    QVERIFY(!win.w.FileUndo->isEnabled());
  }

  // ---- undo ----

  void undo_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("runs");     // "select|head|start|digits", in turn
    QTest::addColumn<QStringList>("changes");  // by hand, after the runs (byHand)
    QTest::addColumn<QStringList>("answers");  // to the undo questions, one undo each
    QTest::addColumn<QStringList>("after");    // "now=was"
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("canUndo");  // afterwards
    QTest::addColumn<int>("renames");   // by the undos: one a file, one more where it steps aside
    const QString yes = rb::Captions::Yes, no = rb::Captions::No;
    const QStringList ab = L({"a.jpg", "b.jpg"}), abc = L({"a.jpg", "b.jpg", "c.jpg"});
    const QString asked2 = S("?undo&2 個のファイルの名前を元に戻しますか？");
    QTest::newRow("the last run") << ab << L({"all|p|1|1"}) << QStringList() << QStringList{yes} << ab
                                  << QStringList{asked2} << false << 2;
    QTest::newRow("answered no") << ab << L({"all|p|1|1"}) << QStringList() << QStringList{no}
                                 << L({"p1.jpg=a.jpg", "p2.jpg=b.jpg"}) << QStringList{asked2} << true << 0;
    QTest::newRow("two runs back") << ab << L({"all|p|1|1", "all|q|5|2"}) << QStringList()
                                   << QStringList{yes, yes} << ab << QStringList{asked2, asked2} << false
                                   << 4;
    QTest::newRow("one run of two") << ab << L({"all|p|1|1", "all|q|5|2"}) << QStringList()
                                    << QStringList{yes} << L({"p1.jpg=a.jpg", "p2.jpg=b.jpg"})
                                    << QStringList{asked2} << true << 2;
    QTest::newRow("a direct run") << abc << L({"a.jpg,c.jpg|p|1|1"}) << QStringList() << QStringList{yes}
                                  << abc << QStringList{asked2} << false << 2;
    QTest::newRow("a shift 1.jpg/2.jpg that crosses names")
        << L({"1.jpg", "2.jpg"}) << L({"all||2|1"}) << QStringList() << QStringList{yes}
        << L({"1.jpg", "2.jpg"}) << QStringList{asked2} << false << 3;
    QTest::newRow("a direct run whose names cross")
        << L({"p2.jpg", "x.jpg", "y.jpg"}) << L({"p2.jpg,x.jpg|p|1|1"}) << QStringList() << QStringList{yes}
        << L({"p2.jpg", "x.jpg", "y.jpg"}) << QStringList{asked2} << false << 3;
    QTest::newRow("a file renamed by hand since")
        << abc << L({"all|p|1|1"}) << L({"p2.jpg>mine.jpg"}) << QStringList{yes}
        << L({"a.jpg", "mine.jpg=b.jpg", "c.jpg"})
        << L({"?undo&2 個のファイルの名前を元に戻しますか？&1 個のファイルは元に戻せない",
              "b.jpg&見つかりません"})
        << false << 2;
    QTest::newRow("a file changed since")
        << abc << L({"all|p|1|1"}) << L({"p2.jpg=changed"}) << QStringList{yes}
        << L({"a.jpg", "p2.jpg=changed", "c.jpg"}) << L({"?undo&2 個", "b.jpg&見つかりません"}) << false << 2;
    QTest::newRow("an old name taken since: nothing replaced")
        << ab << L({"all|p|1|1"}) << L({"a.jpg=new"}) << QStringList{yes}
        << L({"a.jpg=new", "p1.jpg=a.jpg", "b.jpg"}) << L({"?undo&1 個", "a.jpg&すでにあります"}) << false
        << 1;
    // 2.jpg cannot go back to 1.jpg, so 3.jpg cannot go back to 2.jpg either. An undo that
    // can take nothing back keeps its record, to be tried again.
    QTest::newRow("an old name a file left behind keeps")
        << L({"1.jpg", "2.jpg"}) << L({"all||2|1"}) << L({"1.jpg=new"}) << QStringList()
        << L({"1.jpg=new", "2.jpg=1.jpg", "3.jpg=2.jpg"})
        << L({"どれも元に戻せません&記録は残してあります&すでにあります&そのまま残ります"}) << true << 0;
    QTest::newRow("every file gone since")
        << ab << L({"all|p|1|1"}) << L({"-p1.jpg", "-p2.jpg"}) << QStringList() << QStringList()
        << L({"元に戻せません&残してあります"}) << true << 0;
  }

  // Does the row's runs, changes the folder by hand, then triggers the undo once for each answer,
  // and checks the folder, the messages, the number of renames and the undo item.
  void undo() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, runs);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, after);
    QFETCH(QStringList, shown);
    QFETCH(bool, canUndo);
    QFETCH(int, renames);
    const QString yes = rb::Captions::Yes;
    TestDir dir;
    rbtest::Populate(dir, files);
    Window win;
    auto &w = win.w;
    QVERIFY(!w.FileUndo->isEnabled());
    for (const QString &r : runs) {
      win.run(dir.path(), r);
      QCOMPARE(win.messages.texts(), QStringList());
      QVERIFY(w.FileUndo->isEnabled());
    }
    byHand(dir, changes);
    // Queued before the trigger, because the question is answered while trigger is still running.
    for (const QString &a : answers) win.messages.answerNext(S("undo"), a);
    int renamed = 0;
    // Set only now, after the runs, so that just the renames of the undos are counted.
    win.runs.afterRename = [&](size_t) { ++renamed; };
    // At least one trigger, so the rows without answers still try the undo and can show that it
    // reports without asking.
    for (qsizetype i = 0; i < qMax<qsizetype>(answers.size(), 1); ++i) w.FileUndo->trigger();
    QCOMPARE(renamed, renames);

    rbtest::VerifyFolder(dir, after);
    rbtest::VerifyShown(win.messages, shown);
    QVERIFY2(win.messages.faults().isEmpty(), qPrintable(win.messages.faults().join(QLatin1Char('\n'))));
    for (const auto &q : win.messages.questions()) {
      QCOMPARE(q.answers, QStringList({rb::Captions::Yes, rb::Captions::No}));
      QCOMPARE(q.enterAnswer, rb::Captions::Yes);
      QCOMPARE(q.parent, &w);
    }
    QCOMPARE(w.FileUndo->isEnabled(), canUndo);
    // The list is compared only when an undo was accepted. The other rows rename nothing and make
    // no claim about the list being read again.
    if (answers.contains(yes)) QCOMPARE(win.listed(), rbtest::SortedFiles(dir));  // read again
    QVERIFY(!rb::RunGuard::Running());
  }

  // On a FAT or exFAT volume inode numbers do not last and a rename may stamp the time:
  // the run is undone all the same, every file back under its own name.
  // A run whose first rename gave its file another number (a volume that renames by link
  // and numbers the new name afresh, which the mount table did not tell) turns its record
  // to knowing its files by content, there and then: the file renamed is found under its
  // new name by what it holds, the others under their old ones; a file whose first block
  // changed since, its size and time kept, is not.
  void recordTurnedToContent() {
    TestDir dir;
    rbtest::Populate(dir, {S("a.jpg"), S("b.jpg")});
    // Times of whole seconds, which a copy can be given back exactly.
    const QDateTime modified(QDate(2024, 5, 1), QTime(12, 0));
    for (const QString &n : {S("a.jpg"), S("b.jpg")}) {
      QFile f(dir.file(n));
      QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    rb::platform::FolderHandle folder;
    QVERIFY(folder.open(dir.path()).ok());
    JournalRecord record;
    record.folder = QFile::encodeName(dir.path());
    record.folderIdentity = folder.identity();
    for (const char *n : {"a", "b"}) {
      rb::platform::EntryFacts facts;
      QVERIFY(folder.stat(QByteArray(n) + ".jpg", facts).ok());
      record.entries.push_back({QByteArray(n) + ".jpg", QByteArray(n) + "z0temp.jpg",
                                QByteArray("p_") + n + ".jpg", rb::rename::IdentityOf(facts)});
    }
    rb::rename::RunJournal journal(record, folder);
    // a.jpg renamed as such a volume does it: the same content and time, another number.
    QVERIFY(QFile::copy(dir.file(S("a.jpg")), dir.file(S("p_a.jpg"))));
    QVERIFY(QFile::remove(dir.file(S("a.jpg"))));
    {
      QFile f(dir.file(S("p_a.jpg")));
      QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    const auto located = [&] {
      QString why;
      const std::optional<JournalRecord> r = JournalStore::Read(journal.path(), why);
      if (!r) qFatal("unreadable: %s", qPrintable(why));
      std::vector<int> at;
      for (const rb::rename::NameKind k : rb::rename::LocateFiles(*r, folder)) at.push_back(int(k));
      return at;
    };
    using K = rb::rename::NameKind;
    if (!rbtest::PortableLayer())  // by its number, a.jpg is lost to the record
      QCOMPARE(located(), (std::vector<int>{int(K::Missing), int(K::Old)}));
    journal.KnowByContent();
    QCOMPARE(located(), (std::vector<int>{int(K::Final), int(K::Old)}));
    // b.jpg's first byte changed, its size and modified time as they were.
    QFile b(dir.file(S("b.jpg")));
    QVERIFY(b.open(QIODevice::ReadWrite));
    QByteArray content = b.readAll();
    content[0] = char(content[0] ^ 0x20);
    QVERIFY(b.seek(0) && b.write(content) == content.size());
    QVERIFY(b.setFileTime(modified, QFileDevice::FileModificationTime));
    b.close();
    QCOMPARE(located(), (std::vector<int>{int(K::Final), int(K::Missing)}));
    journal.Forget();
  }

  // On a FAT or exFAT volume inode numbers do not last and a rename may stamp the time:
  // the run is undone all the same, every file back under its own name.
  void undoOnFatAndExFat_data() {
    QTest::addColumn<rbtest::TestVolume::Kind>("kind");
    QTest::newRow("FAT") << rbtest::TestVolume::Fat;
    QTest::newRow("exFAT") << rbtest::TestVolume::ExFat;
  }

  void undoOnFatAndExFat() {
    QFETCH(rbtest::TestVolume::Kind, kind);
    rbtest::TestVolume volume(kind, kind == rbtest::TestVolume::Fat ? 2048 : 4096);
    // Needs a volume that can be set up on this machine; otherwise the row is skipped.
    if (!volume.ok()) QSKIP(qPrintable(volume.reason()));
    const QStringList names = L({"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg"});
    // Each file holds its own name as its content, so after the undo the content proves that every
    // picture is back under the right name and not just that the three names exist.
    for (const QString &n : names) {
      QFile f(volume.file(n));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(n.toUtf8());
      // Pictures from long ago: a rename that stamps the time changes it.
      QVERIFY(f.setFileTime(QDateTime(QDate(2020, 5, 1), QTime(10, 0)), QFileDevice::FileModificationTime));
    }
    Window win;
    win.run(volume.path(), S("all|p|1|1"));
    QCOMPARE(QDir(volume.path()).entryList(QDir::Files, QDir::Name), L({"p1.jpg", "p2.jpg", "p3.jpg"}));
    win.messages.answerNext(S("undo"), rb::Captions::Yes);
    win.w.FileUndo->trigger();
    QCOMPARE(QDir(volume.path()).entryList(QDir::Files, QDir::Name), names);
    for (const QString &n : names) {
      QFile f(volume.file(n));
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), n.toUtf8());
    }
    rbtest::VerifyShown(win.messages, {S("?undo&3 個")});
  }

  // Back through the last 20 runs, no further.
  void undoTheLastTwentyRuns() {
    TestDir dir;
    rbtest::Populate(dir, {S("a.jpg")});
    Window win;
    // Each run gets its own head, from r0_1.jpg to r21_1.jpg, so the name of the file tells how
    // far back the undo has come.
    for (int r = 0; r < 22; ++r) win.run(dir.path(), S("all|r%1_|1|1").arg(r));
    QCOMPARE(win.messages.texts(), QStringList());
    rbtest::VerifyFolder(dir, {S("r21_1.jpg=a.jpg")});
    win.messages.answerEvery(S("undo"), rb::Captions::Yes);
    for (int u = 0; u < 20; ++u) {
      QVERIFY2(win.w.FileUndo->isEnabled(), qPrintable(QString::number(u)));
      win.w.FileUndo->trigger();
      // The first undo (u = 0) takes back run 21 and leaves r20_1.jpg; the last (u = 19) leaves
      // r1_1.jpg. Runs 0 and 1 are beyond the twenty and can no longer be undone.
      rbtest::VerifyFolder(dir, {S("r%1_1.jpg=a.jpg").arg(20 - u)});
    }
    QVERIFY(!win.w.FileUndo->isEnabled());
    QCOMPARE(win.messages.questions().size(), 20);
  }

  // An undo runs like a rename: the window's input held off, the notice past the 50th
  // file, gone once the undo is over.
  void undoRunsLikeARename() {
    TestDir dir;
    QStringList files;
    // Padded to two digits, f00.jpg to f59.jpg, so that order by name and order by number agree.
    for (int i = 0; i < 60; ++i) files << S("f%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    rbtest::Populate(dir, files);
    Window win;
    win.run(dir.path(), S("all|p|1|2"));
    QVERIFY(!win.w.FrmHenkancyu.window());
    int shown = 0;
    // Starts true and is cleared by any rename made without the guard. It would stay true if the
    // hook were never called, but then shown could not reach 10.
    bool guarded = true;
    win.runs.afterRename = [&](size_t) {
      guarded &= rb::RunGuard::Running();
      shown += win.w.FrmHenkancyu.isShown() ? 1 : 0;
    };
    win.messages.answerNext(S("undo"), rb::Captions::Yes);
    win.w.FileUndo->trigger();
    rbtest::VerifyFolder(dir, files);
    QVERIFY(guarded);
    // The undo takes one rename a file, so 60 files give 60 calls of the hook. The notice is up
    // for calls 51 to 60.
    QCOMPARE(shown, 10);  // files 51 to 60
    QVERIFY(!win.w.FrmHenkancyu.window());
    QVERIFY(!rb::RunGuard::Running());
  }

  // ファイル(&F): 変換のプレビュー(&P), 元に戻す(&U) with Ctrl+Z, then 終了(&X); Ctrl+Z in the
  // list undoes, in a text box it is the box's own.
  void fileMenu() {
    TestDir dir;
    rbtest::Populate(dir, {S("a.jpg")});
    Window win;
    auto &w = win.w;
    QStringList items;
    // A separator has no text of its own and is written as "-", so its place in the menu is
    // compared too.
    for (QAction *a : w.MnuFile->actions()) items << (a->isSeparator() ? S("-") : a->text());
    QCOMPARE(items, L({"変換のプレビュー(&P)", "元に戻す(&U)", "-", "終了(&X)"}));
    QCOMPARE(w.FileUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(!w.FileUndo->isEnabled());
    win.run(dir.path(), S("all|p|1|1"));
    QVERIFY(w.FileUndo->isEnabled());
    win.messages.answerNext(S("undo"), rb::Captions::Yes);
    // A shortcut only works in the active window, and the focus decides which control gets the key
    // first, so both are set before Ctrl+Z is sent.
    w.activateWindow();
    w.File2->setFocus();
    QTest::keyClick(w.File2, Qt::Key_Z, Qt::ControlModifier);
    rbtest::VerifyFolder(dir, {S("a.jpg")});
    QVERIFY(!w.FileUndo->isEnabled());
    QVERIFY(win.messages.faults().isEmpty());
  }

  // ---- a run stopped part-way: the temporary-names question offers its journal ----

  void stoppedRunOffered_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("told");  // after the question
    // The run stopped at b.jpg, whose final name p2.jpg another program took meanwhile.
    QTest::newRow("finished")
        << rb::Captions::Continue << L({"p1.jpg=a.jpg", "bz0temp.jpg=b.jpg", "p3.jpg=c.jpg", "p2.jpg"})
        << L({"1 個のファイルを変換後の名前に&新しい変換はしていません&b.jpg&すでにあります"});
    // All three files go back, also the one already under its final name p1.jpg. p2.jpg belongs to
    // the other program and is not touched.
    QTest::newRow("taken back") << rb::Captions::Undo << L({"a.jpg", "b.jpg", "c.jpg", "p2.jpg"})
                                << L({"3 個のファイルを変換前の名前に"});
    // Yes ignores the stopped run and numbers what the folder holds now, in list order:
    // bz0temp.jpg, cz0temp.jpg, p1.jpg, p2.jpg become q1.jpg to q4.jpg. There is no report.
    QTest::newRow("numbered as they are")
        << rb::Captions::Yes << L({"q1.jpg=b.jpg", "q2.jpg=c.jpg", "q3.jpg=a.jpg", "q4.jpg=p2.jpg"})
        << QStringList();
    QTest::newRow("nothing done") << rb::Captions::No
                                  << L({"p1.jpg=a.jpg", "bz0temp.jpg=b.jpg", "cz0temp.jpg=c.jpg", "p2.jpg"})
                                  << QStringList();
  }

  void stoppedRunOffered() {
    QFETCH(QString, answer);
    QFETCH(QStringList, after);
    QFETCH(QStringList, told);
    TestDir dir;
    rbtest::Populate(dir, {S("a.jpg"), S("b.jpg"), S("c.jpg")});
    Window win;
    {
      const rbtest::NameTakenDuringRun taken(dir, win.runs, S("p2.jpg"), 2);
      win.run(dir.path(), S("all|p|1|1"));
    }
    rbtest::VerifyFolder(dir,
                         {S("p1.jpg=a.jpg"), S("bz0temp.jpg=b.jpg"), S("cz0temp.jpg=c.jpg"), S("p2.jpg")});
    rbtest::VerifyShown(win.messages, {S("bz0temp.jpg&p2.jpg&すでにあります")});
    win.messages.clear();

    win.messages.answerNext(S("temporaryNames"), answer);
    win.run(dir.path(), S("all|q|1|1"));
    rbtest::VerifyFolder(dir, after);
    rbtest::VerifyShown(win.messages,
                        QStringList{S("?temporaryNames&bz0temp.jpg&cz0temp.jpg&途中で止まった変換")} + told);
    const auto &q = win.messages.questions().first();
    QCOMPARE(q.answers,
             QStringList({rb::Captions::Continue, rb::Captions::Undo, rb::Captions::Yes, rb::Captions::No}));
    QCOMPARE(q.enterAnswer, rb::Captions::No);
    QCOMPARE(q.escapeAnswer, rb::Captions::No);
    QCOMPARE(win.listed(), rbtest::SortedFiles(dir));
    // A file left behind makes the report a warning; every file where it should be, a success.
    if (!told.isEmpty())
      QCOMPARE(win.messages.shown.last().icon,
               answer == rb::Captions::Continue ? rb::MessageIcon::Warning : rb::MessageIcon::Information);
  }

  // ---- a run found cut short at the start ----

  // The question belongs to the main window, shown, and comes before it takes any input.
  void recoveryAtStart() {
    TestDir dir;
    rbtest::Populate(dir, {S("a.jpg"), S("b.jpg")});
    {
      // A window of its own for the first run, gone before the next is built: the second window
      // can know of the run only from the journal on the disk.
      Window first;
      first.run(dir.path(), S("all|p|1|1"));
    }
    // The record as a kill right after the last rename leaves it: no end.
    const std::vector<JournalStore::Listed> listed = JournalStore::List();
    QCOMPARE(listed.size(), size_t(1));
    QFile record(listed.front().path);
    // Exactly the fixed-size end is cut off, which leaves a whole body. The journal stays readable
    // and counts as unfinished.
    QVERIFY(record.resize(record.size() - rb::rename::JournalEndBytes));

    // Built but not yet loaded, so the hook and the answer can be in place before the start, which
    // is when the question comes.
    rbtest::BuiltWindow win;
    bool guarded = false, shown = false;
    // The guard and the window's visibility are noted at the moment the question is shown; after
    // Form_Shown it would be too late to see either as it was then.
    win.messages.onShow = [&](const rbtest::RecordingMessages::Shown &s) {
      if (s.kind != QLatin1String("recovery")) return;
      guarded = rb::RunGuard::Running();
      shown = win.w.isVisible();
    };
    win.messages.answerNext(S("recovery"), rb::Captions::Undo);
    QVERIFY(win.w.Form_Load());
    win.w.show();
    win.w.Form_Shown();
    rbtest::VerifyFolder(dir, {S("a.jpg"), S("b.jpg")});
    // Only the end was missing and both renames had been made, so both files are counted under
    // their final names and none under the old or temporary ones.
    rbtest::VerifyShown(win.messages, {S("?recovery&") + dir.path() +
                                           S("&変換前の名前 0 個、一時的な名前 0 個、変換後の名前 2 個"),
                                       S("前回の作業を元に戻し、2 個のファイルを変換前の名前にしました")});
    const auto &q = win.messages.questions().first();
    QCOMPARE(q.parent, &win.w);
    QCOMPARE(q.answers, QStringList({rb::Captions::Continue, rb::Captions::Undo, rb::Captions::Leave}));
    QCOMPARE(q.enterAnswer, rb::Captions::Continue);
    QVERIFY(guarded);
    QVERIFY(shown);
    QCOMPARE(win.messages.shown.last().parent, &win.w);
    QCOMPARE(win.messages.shown.last().icon, rb::MessageIcon::Information);
    // Once the run is taken back its journal is removed. It is neither offered again at the next
    // start nor left for the undo item.
    QVERIFY(JournalStore::List().empty());
    QVERIFY(!win.w.FileUndo->isEnabled());
  }

  // ---- the preview ----

  void preview_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("row");   // head, start, digits
    QTest::addColumn<QStringList>("rows");  // "old>new", "old>new!why" refused
    QTest::addColumn<QString>("summary");   // in the summary line
    QTest::addColumn<bool>("runnable");     // 変換 enabled
    // Head "p", start 1, one digit: the names p1.jpg, p2.jpg and so on.
    const QStringList p11 = L({"p", "1", "1"});
    QTest::newRow("all selected") << L({"a.jpg", "b.jpg"}) << "all" << p11
                                  << L({"a.jpg>p1.jpg", "b.jpg>p2.jpg"})
                                  << S("2 個のファイルの名前を変更します") << true;
    QTest::newRow("some selected") << L({"a.jpg", "b.jpg", "c.jpg"}) << "a.jpg,c.jpg" << p11
                                   << L({"a.jpg>p1.jpg", "c.jpg>p2.jpg"}) << S("2 個") << true;
    // An empty selection still leaves the button enabled, since no file is refused.
    QTest::newRow("nothing selected")
        << L({"a.jpg"}) << "" << p11 << QStringList() << S("ありません") << true;
    // The slash in "p2.jpg/" makes a folder of that name. a.jpg stays a good row, but one refused
    // file is enough to disable the button.
    QTest::newRow("a name a folder has")
        << L({"a.jpg", "b.jpg", "c.jpg", "p2.jpg/"}) << "a.jpg,b.jpg" << p11
        << L({"a.jpg>p1.jpg", "b.jpg>p2.jpg!フォルダーがすでにあります"}) << S("1 個のファイルは") << false;
    QTest::newRow("a name another file has")
        << L({"1.jpg", "2.jpg"}) << "1.jpg" << L({"", "2", "1"})
        << L({"1.jpg>2.jpg!「2.jpg」と同じ名前のファイルがすでにあります"}) << S("1 個") << false;
    // 252 digits for the number 1 are 251 zeros and the "1". With "p" and ".jpg" that makes 1 +
    // 252 + 4 = 257 characters, over the 255 bytes Linux file systems commonly allow for a name.
    const QString longName = S("p") + QString(251, QLatin1Char('0'));
    QTest::newRow("too long") << L({"a.jpg", "b.jpg"}) << "all" << L({"p", "1", "252"})
                              << QStringList{S("a.jpg>") + longName + S("1.jpg!長すぎます"),
                                             S("b.jpg>") + longName + S("2.jpg!長すぎます")}
                              << S("2 個") << false;
    QTest::newRow("hidden") << L({"a.jpg", "b.jpg"}) << "a.jpg" << L({".x", "1", "1"})
                            << L({"a.jpg>.x1.jpg!隠しファイル"}) << S("1 個") << false;
    // Both names lead to az0temp.jpg. The first in the list, a.JPG, may have it and the second is
    // refused. The new names end in a small ".jpg" in both rows.
    QTest::newRow("two files, one temporary name")
        << L({"a.jpg", "a.JPG"}) << "all" << p11 << L({"a.JPG>p1.jpg", "a.jpg>p2.jpg!az0temp.jpg"})
        << S("1 個") << false;
    // x.jpg is not selected, so the run is direct and 1.jpg would need the name 2.jpg before that
    // file has left it. In the undo rows the same shift works, because there all files are
    // selected and go through temporary names.
    QTest::newRow("a name a file of the run still has")
        << L({"1.jpg", "2.jpg", "x.jpg"}) << "1.jpg,2.jpg" << L({"", "2", "1"})
        << L({"1.jpg>2.jpg!今の名前と重なる", "2.jpg>3.jpg"}) << S("1 個") << false;
    // 32766 and 32767 still fit; the third file would need 32768 and gets an empty new name with
    // the limit in its reason.
    QTest::newRow("numbers past 32767")
        << L({"a.jpg", "b.jpg", "c.jpg"}) << "all" << L({"p", "32766", "1"})
        << L({"a.jpg>p32766.jpg", "b.jpg>p32767.jpg", "c.jpg>!32767"}) << S("1 個") << false;
    // No row is marked as refused here. The new name is empty, the summary names the start number,
    // and the button is disabled.
    QTest::newRow("a start number that is no number")
        << L({"a.jpg"}) << "all" << L({"p", "abc", "1"}) << L({"a.jpg>"}) << S("開始番号") << false;
  }

  void preview() {
    QFETCH(QStringList, files);
    QFETCH(QString, select);
    QFETCH(QStringList, row);
    QFETCH(QStringList, rows);
    QFETCH(QString, summary);
    QFETCH(bool, runnable);
    TestDir dir;
    rbtest::Populate(dir, files);
    const QStringList before = rbtest::SortedFiles(dir);
    Window win;
    auto &w = win.w;
    w.SetRightFolder(dir.path());
    win.selectInFile2(select);
    win.numbering(row[0], row[1], row[2]);

    QPointer<rb::rename::FrmPreview> preview = openPreview(win);
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->windowTitle(), S("変換のプレビュー"));
    QCOMPARE(preview->windowModality(), Qt::WindowModal);
    QCOMPARE(preview->ListPreview->model(), &preview->model());
    const rb::rename::PreviewModel &m = preview->model();
    QCOMPARE(m.rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
      const QString expected = rows[r].section(QLatin1Char('!'), 0, 0);
      const QString why = rows[r].section(QLatin1Char('!'), 1);
      QCOMPARE(m.text(r, rb::rename::PreviewModel::OldName) + QLatin1Char('>') +
                   m.text(r, rb::rename::PreviewModel::NewName),
               expected);
      QCOMPARE(m.isRefused(r), !why.isEmpty());
      QVERIFY2(m.text(r, rb::rename::PreviewModel::Reason).contains(why),
               qPrintable(m.text(r, rb::rename::PreviewModel::Reason)));
      if (!why.isEmpty()) QVERIFY(m.data(m.index(r, 0), Qt::ForegroundRole).isValid());
    }
    QVERIFY2(preview->LblSummary->text().contains(summary), qPrintable(preview->LblSummary->text()));
    QCOMPARE(preview->CmdHenkan->isEnabled(), runnable);
    QCOMPARE(preview->CmdHenkan->text(), S("変換"));
    QCOMPARE(preview->CmdClose->text(), S("閉じる"));

    QTest::mouseClick(preview->CmdClose, Qt::LeftButton);
    QTRY_VERIFY(!preview);
    QCOMPARE(rbtest::SortedFiles(dir), before);  // the preview renames nothing
    QCOMPARE(win.messages.texts(), QStringList());
  }

  // "変換" of the preview runs exactly what the window's "変換" runs: the same names, the
  // start number moved on, the list read again.
  void previewRuns() {
    TestDir dir, twin;
    const QStringList files{S("1.jpg"), S("2.jpg"), S("x.gif")};
    rbtest::Populate(dir, files);
    rbtest::Populate(twin, files);
    Window win;
    auto &w = win.w;
    auto prepare = [&](const TestDir &folder) {
      w.SetRightFolder(folder.path());
      for (int i = 0; i < w.Files2.ListCount(); ++i) w.Files2.setSelected(i, true);
      w.TextFileHead->setText(QString());
      w.TextKaishibangou->setText(S("2"));
      w.TextKetasu->setText(S("2"));
    };
    prepare(twin);
    QTest::mouseClick(w.CmdRename, Qt::LeftButton);
    const QString startAfterButton = w.TextKaishibangou->Text();
    const QStringList listedAfterButton = win.listed();

    prepare(dir);
    QPointer<rb::rename::FrmPreview> preview = openPreview(win);
    QVERIFY(preview && preview->CmdHenkan->isEnabled());
    QTest::mouseClick(preview->CmdHenkan, Qt::LeftButton);
    QTRY_VERIFY(!preview);

    rbtest::VerifyFolder(dir, {S("02.jpg=1.jpg"), S("03.jpg=2.jpg"), S("x.gif")});
    QCOMPARE(rbtest::SortedFiles(dir), rbtest::SortedFiles(twin));
    QCOMPARE(w.TextKaishibangou->Text(), startAfterButton);
    QCOMPARE(win.listed(), listedAfterButton);
    QCOMPARE(win.messages.texts(), QStringList());
    QVERIFY(w.FileUndo->isEnabled());
  }
};

RBTEST_MAIN(TestJournal)
#include "test_journal.moc"
