// Renames, undos and recoveries on a network share: a folder served by an sshd of the
// test's own and mounted with sshfs, where no rename is no-replace (each one is a link
// and an unlink), a file renamed so gets a new number and every mount numbers the files
// anew. Each start is the real window in a process of its own (tests/rename_probe.cpp),
// killed where a case says; each case checks the server's own folder by checksum
// afterwards: every content under the name it must carry, no temporary name left, and
// the records the runs must leave.
#include "RunModel.h"
#include "SshShare.h"
#include "toolkit/Question.h"

#include <QDateTime>

namespace {

using rbtest::S;

constexpr int Files = 240;

using rbtest::finalName;
using rbtest::Folder;
using rbtest::oldName;

// The pictures of one case on the share, written on the server's side; larger than the
// first block, which the journal reads of each.
struct Pictures : rbtest::RunModel {
  QString served, mounted;  // the folder on the server, and through the mount

  Pictures(const rbtest::SshShare &share, bool directRun)
      : RunModel{Files, directRun, {}},
        served(share.served() + S("/pictures")),
        mounted(share.path() + S("/pictures")) {
    QDir().mkpath(served);
    QDir().mkpath(share.served() + S("/other"));
    for (int i = 0; i < Files; ++i) {
      const QByteArray content = rbtest::uniqueContent(i, 6000);
      QFile f(served + QLatin1Char('/') + oldName(i));
      if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write a picture");
      sums.push_back(rbtest::Checksum(content));
    }
  }
};

}  // namespace

class TestShare : public QObject {
  Q_OBJECT

 private slots:
  // Each case a sequence of what the user and the share do, in turn:
  //   rename          a run of the window (every file, or every third one)
  //   rename+undo     the same, then 元に戻す in the same session
  //   kill            the run killed (SIGKILL) after 3/4 of its renames
  //   undo            元に戻す at the next start
  //   start=ANSWER    the next start, answering its recovery question
  //   unmount, mount  the share taken away, mounted again, and its files looked at in
  //                   another order than before (sshfs numbers them as they are looked up)
  //   change          the first file's first block changed on the server, its size and its
  //                   modified time kept: only the content tells it from the file renamed
  void onTheShare_data() {
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QStringList>("acts");
    QTest::addColumn<QString>("after");  // "old", "final": where the files end
    QTest::addColumn<int>("records");    // the journals left
    QTest::addColumn<QString>("told");   // what the last start says, if anything
    const QString go = rb::Captions::Continue, back = rb::Captions::Undo;
    QTest::newRow("a direct rename, undone in the same session")
        << true << QStringList{S("rename+undo")} << "old" << 0 << QString();
    QTest::newRow("a renumbering in place, undone after a restart")
        << false << QStringList{S("rename"), S("undo")} << "old" << 0 << QString();
    QTest::newRow("a renumbering in place, undone after the share was mounted again")
        << false << QStringList{S("rename"), S("unmount"), S("mount"), S("undo")} << "old" << 0 << QString();
    QTest::newRow("an undo while the share is away keeps the record, and works once it is back")
        << false << QStringList{S("rename"), S("unmount"), S("undo"), S("mount"), S("undo")} << "old" << 0
        << QString();
    QTest::newRow("a run killed part-way, taken back at the next start")
        << false << QStringList{S("kill"), S("start=") + back} << "old" << 0 << S("変換前の名前にしました");
    QTest::newRow("a run killed part-way, finished at the next start")
        << false << QStringList{S("kill"), S("start=") + go} << "final" << 1 << S("変換後の名前にしました");
    QTest::newRow("a run killed part-way, taken back after the share was mounted again")
        << false << QStringList{S("kill"), S("unmount"), S("mount"), S("start=") + back} << "old" << 0
        << S("変換前の名前にしました");
    QTest::newRow("a direct run killed part-way, finished at the next start")
        << true << QStringList{S("kill"), S("start=") + go} << "final" << 1 << S("変換後の名前にしました");
    QTest::newRow("a file changed on the server since: left where it is, and named")
        << false << QStringList{S("rename"), S("change"), S("undo")} << "old" << 1
        << S("「IMG_0000.jpg」：&見つかりません");
  }

  void onTheShare() {
    QFETCH(bool, direct);
    QFETCH(QStringList, acts);
    QFETCH(QString, after);
    QFETCH(int, records);
    QFETCH(QString, told);
    rbtest::SshShare share;
    if (!share.ok()) QSKIP(qPrintable(share.reason()));
    const Pictures p(share, direct);
    QTemporaryDir state;
    const auto journals = [&] {
      return QDir(state.path() + S("/Renbanker")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    QStringList select;
    if (direct) select << S("--select") << S("third");
    Folder expected = p.after(after == QLatin1String("final") ? p.steps() : 0);
    QString last, all;
    for (const QString &act : acts) {
      all += last;
      if (act == QLatin1String("rename") || act == QLatin1String("rename+undo")) {
        QStringList args{p.mounted};
        if (act.endsWith(QLatin1String("+undo")))
          args << S("--then-undo") << S("--answer") << S("undo=") + rb::Captions::Yes;
        last = rbtest::startProbe(args + select, state.path(), false);
        QVERIFY2(last.contains(S("listed %1").arg(Files)), qPrintable(last.left(2000)));
        if (!act.endsWith(QLatin1String("+undo"))) {
          const Folder now = rbtest::checksums(p.served);
          QVERIFY2(now == p.after(p.steps()), qPrintable(rbtest::differences(now, p.after(p.steps()))));
          QCOMPARE(journals().size(), 1);
        }
      } else if (act == QLatin1String("kill")) {
        const int done = p.steps() * 3 / 4;
        rbtest::startProbe(QStringList{p.mounted, S("--kill-after"), QString::number(done)} + select,
                           state.path(), true);
        const Folder now = rbtest::checksums(p.served);
        QVERIFY2(now == p.after(done), qPrintable(rbtest::differences(now, p.after(done))));
      } else if (act == QLatin1String("undo")) {
        const bool away = !QFileInfo::exists(p.mounted);
        const QStringList before = journals();
        last = rbtest::startProbe({p.mounted, S("--undo"), S("--answer"), S("undo=") + rb::Captions::Yes},
                                  state.path(), false);
        if (away) {
          // Refused, naming the folder, and the record kept for the next try.
          QVERIFY2(
              last.contains(S("message|")) && last.contains(p.mounted) && last.contains(S("残してあります")),
              qPrintable(last.left(2000)));
          QCOMPARE(journals(), before);
        } else {
          QVERIFY2(last.contains(S("question|undo|")), qPrintable(last.left(2000)));
        }
      } else if (act.startsWith(QLatin1String("start="))) {
        last = rbtest::startProbe({p.mounted, S("--start-only"), S("--answer"), S("recovery=") + act.mid(6)},
                                  state.path(), false);
        QVERIFY2(last.contains(S("question|recovery|")), qPrintable(last.left(2000)));
      } else if (act == QLatin1String("unmount")) {
        QVERIFY2(share.unmount(), qPrintable(share.reason()));
      } else if (act == QLatin1String("mount")) {
        QVERIFY2(share.mount(), qPrintable(share.reason()));
        QVERIFY(QFileInfo(share.path() + S("/other")).isDir());
        const QStringList names = QDir(p.served).entryList(QDir::Files, QDir::Name | QDir::Reversed);
        for (const QString &name : names) QVERIFY(QFileInfo::exists(p.mounted + QLatin1Char('/') + name));
      } else if (act == QLatin1String("change")) {
        const QString at = p.served + QLatin1Char('/') + finalName(1);
        QFile f(at);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QDateTime modified = f.fileTime(QFileDevice::FileModificationTime);
        QByteArray content = f.readAll();
        content[0] = 'P';
        QVERIFY(f.seek(0) && f.write(content) == content.size());
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
        f.close();
        expected.remove(oldName(0));
        expected.insert(finalName(1), rbtest::Checksum(content));
      }
    }
    const Folder now = rbtest::checksums(p.served);
    QVERIFY2(now == expected, qPrintable(rbtest::differences(now, expected) + S("\n") + last.left(3000)));
    for (const QString &name : now.keys()) QVERIFY2(!name.contains(S("z0temp")), qPrintable(name));
    QCOMPARE(journals().size(), records);
    for (const QString &part : told.split(QLatin1Char('&'), Qt::SkipEmptyParts))
      QVERIFY2(last.section(S("message|"), 1).contains(part), qPrintable(last.left(3000)));
    // Unless a file was changed, every file was found and moved: none was left behind.
    all += last;
    if (!acts.contains(S("change")))
      QVERIFY2(!all.contains(S("どれにも見つかりません")) && !all.contains(S("そのままです")),
               qPrintable(all.left(3000)));
  }
};

RBTEST_MAIN(TestShare)
#include "test_share.moc"
