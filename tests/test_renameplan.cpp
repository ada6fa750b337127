// The rename plan without the window: where a run stops and why, which steps it takes,
// every refusal the preview shows; proven on tables of cases and, on folders made up at
// random, against a plain reference that checks one step after the other (PlanReference.h).
#include "PlanReference.h"
#include "TextLists.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "rename/NameTable.h"
#include "rename/RenamePlan.h"
#include "rename/RunOrder.h"
#include "toolkit/Failure.h"

#include <QRandomGenerator>
#include <QtTest>

#include <map>
#include <random>

namespace {

using rb::rename::Refusals;

using rbtest::L;

// A request of `files` ("name" listed, "name*" selected) on a folder that also holds
// `entries` ("name/" a folder, "name" a file outside the list), numbered from 1 with
// the head "p" and one digit.
rb::rename::RenameRequest requestOf(const QStringList &files, const QStringList &entries,
                                    const QString &head = QStringLiteral("p")) {
  rb::rename::RenameRequest r;
  r.head = head;
  r.startText = QStringLiteral("1");
  r.digitText = QStringLiteral("1");
  r.extension = QStringLiteral(".jpg");
  r.folder = QStringLiteral("/pictures");
  for (QString f : files) {
    const bool selected = f.endsWith(QLatin1Char('*'));
    if (selected) f.chop(1);
    r.files.push_back({f, selected, f.toUtf8()});
  }
  for (const QString &e : entries)
    r.entries.push_back(
        {e.endsWith(QLatin1Char('/')) ? e.chopped(1).toUtf8() : e.toUtf8(), e.endsWith(QLatin1Char('/'))});
  return r;
}

QStringList refusedNames(const rb::rename::RenamePlan &plan, const rb::rename::RenameRequest &r) {
  QStringList names;
  for (const rb::rename::Refusal &f : plan.refusals) names << r.files[size_t(f.listIndex)].name;
  return names;
}

}  // namespace

class TestRenamePlan : public QObject {
  Q_OBJECT

 private slots:
  void plan_data() {
    // "name", "name*" selected, "name!" selected and not text; "name/" a folder and
    // "name-" a file of the folder outside the list; "@fat": the folder is on FAT
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QStringList>("steps");  // "from>to" or "from>to#number!" (! shows the notice)
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("nextStart");  // 0: none
    const QString p = QStringLiteral("p");
    QTest::newRow("two-phase") << L({"a.jpg*", "b.jpg*"}) << p << "1"
                               << "1"
                               << L({"a.jpg>az0temp.jpg", "b.jpg>bz0temp.jpg", "az0temp.jpg>p1.jpg#1",
                                     "bz0temp.jpg>p2.jpg#2"})
                               << 0 << false << 3;
    QTest::newRow("direct, notice from 51")
        << L({"a.jpg*", "b.jpg", "c.jpg*"}) << p << "50"
        << "1" << L({"a.jpg>p50.jpg#50", "c.jpg>p51.jpg#51!"}) << 0 << false << 52;
    // What would stop the run part-way is refused before any rename.
    QTest::newRow("overflow anywhere in the run")
        << L({"a.jpg*", "b.jpg*"}) << p << "32767"
        << "1" << QStringList() << int(rb::Failure::Overflow) << true << 0;
    QTest::newRow("overflow at the first file")
        << L({"a.jpg*", "b.jpg!", "c.jpg"}) << p << "32768"
        << "1" << QStringList() << int(rb::Failure::Overflow) << true << 0;
    QTest::newRow("overflow when closing, after the renames")
        << L({"a.jpg*", "b.jpg"}) << p << "32767"
        << "1" << L({"a.jpg>p32767.jpg#32767!"}) << int(rb::Failure::Overflow) << false << 0;
    QTest::newRow("name too short for its temporary name")
        << L({"cd.jpg*", "ab*"}) << p << "1"
        << "1" << QStringList() << int(rb::Failure::InvalidArgument) << true << 0;
    QTest::newRow("head with /") << L({"a.jpg*", "b.jpg*"}) << "x/"
                                 << "1"
                                 << "1" << QStringList() << int(rb::Failure::BadFileName) << true << 0;
    QTest::newRow("head .. would hide the files")
        << L({"a.jpg*", "b.jpg"}) << ".."
        << "1"
        << "0" << QStringList() << int(rb::Failure::BadFileName) << true << 0;
    QTest::newRow("digit count 252: names too long")
        << L({"a.jpg*", "b.jpg*"}) << p << "1"
        << "252" << QStringList() << int(rb::Failure::BadFileName) << true << 0;
    QTest::newRow("a temporary name too long")
        << QStringList{QStringLiteral("a.jpg*"), QString(250, QLatin1Char('x')) + QStringLiteral(".jpg*")}
        << p << "1"
        << "1" << QStringList() << int(rb::Failure::BadFileName) << true << 0;
    QTest::newRow("two files, one temporary name")
        << L({"a.jpg*", "a.JPG*"}) << p << "1"
        << "1" << QStringList() << int(rb::Failure::FileAlreadyExists) << true << 0;
    QTest::newRow("a temporary name that a file of the run still holds")
        << L({"a.jpg*", "b.jpg*", "bz0temp.jpg*"}) << p << "1"
        << "1" << QStringList() << int(rb::Failure::FileAlreadyExists) << true << 0;
    QTest::newRow("a final name that a file of the run still holds")
        << L({"1.jpg*", "2.jpg*", "x.jpg"}) << ""
        << "2"
        << "1" << QStringList() << int(rb::Failure::FileAlreadyExists) << true << 0;
    QTest::newRow("a final name an unselected file holds")
        << L({"1.jpg*", "2.jpg"}) << ""
        << "2"
        << "1" << QStringList() << int(rb::Failure::FileAlreadyExists) << true << 0;
    QTest::newRow("a final name a folder holds")
        << L({"a.jpg*", "b.jpg*", "p2.jpg/"}) << p << "1"
        << "1" << QStringList() << int(rb::Failure::FileAlreadyExists) << true << 0;
    QTest::newRow("a temporary name a file outside the list holds")
        << L({"a.jpg*", "b.jpg*", "az0temp.jpg-"}) << p << "1"
        << "1" << QStringList() << int(rb::Failure::FileAlreadyExists) << true << 0;
    QTest::newRow("a name an entry held before the run, now free")
        << L({"a.jpg*", "p1.jpg*", "b.jpg"}) << p << "2"
        << "1" << L({"a.jpg>p2.jpg#2", "p1.jpg>p3.jpg#3"}) << 0 << false << 4;
    QTest::newRow("FAT: a final name a folder holds in other case")
        << L({"@fat", "a.jpg*", "b.jpg", "P1.JPG/"}) << p << "1"
        << "1" << QStringList() << int(rb::Failure::FileAlreadyExists) << true << 0;
    // On FAT and exFAT: letter case is not told apart, some characters are refused.
    QTest::newRow("FAT: a final name another file holds in other case")
        << L({"@fat", "a.jpg*", "P1.JPG*", "c.jpg"}) << p << "1"
        << "1" << QStringList() << int(rb::Failure::FileAlreadyExists) << true << 0;
    QTest::newRow("elsewhere the case tells them apart")
        << L({"a.jpg*", "P1.JPG*", "c.jpg"}) << p << "1"
        << "1" << L({"a.jpg>p1.jpg#1", "P1.JPG>p2.jpg#2"}) << 0 << false << 3;
    QTest::newRow("FAT: a file given its own name in other case")
        << L({"@fat", "x.jpg*", "P2.JPG*", "y.jpg"}) << p << "1"
        << "1" << L({"x.jpg>p1.jpg#1", "P2.JPG>p2.jpg#2"}) << 0 << false << 3;
    QTest::newRow("FAT: a character it refuses")
        << L({"@fat", "a.jpg*", "b.jpg"}) << "a?b"
        << "1"
        << "1" << QStringList() << int(rb::Failure::BadFileName) << true << 0;
    QTest::newRow("FAT: 255 characters of Japanese fit")
        << L({"@fat", "a.jpg*", "b.jpg"}) << QString(250, QChar(0x5199)) << "1"
        << "1"
        << QStringList{QString(250, QChar(0x5199)).prepend(QStringLiteral("a.jpg>")) +
                       QStringLiteral("1.jpg#1")}
        << 0 << false << 2;
    QTest::newRow("a name that is not text, by its bytes")
        << L({"a.jpg*", "b.jpg!"}) << p << "1"
        << "1"
        << L({"a.jpg>az0temp.jpg", "\\xefb.jpg>\\xefbz0temp.jpg", "az0temp.jpg>p1.jpg#1",
              "\\xefbz0temp.jpg>p2.jpg#2"})
        << 0 << false << 3;
    QTest::newRow("huge digit count with nothing to name")
        << L({"a.jpg", "b.jpg"}) << p << "1"
        << "2000000000" << QStringList() << 0 << false << 1;
  }

  void plan() {
    QFETCH(QStringList, files);
    QFETCH(QString, head);
    QFETCH(QString, start);
    QFETCH(QString, digits);
    QFETCH(QStringList, steps);
    QFETCH(int, failure);
    QFETCH(bool, refused);
    QFETCH(int, nextStart);
    rb::rename::RenameRequest r;
    r.head = head;
    r.startText = start;
    r.digitText = digits;
    r.extension = QStringLiteral(".jpg");
    r.folder = QStringLiteral("/pictures/");
    for (QString f : files) {
      if (f == QLatin1String("@fat")) {
        r.rules = rb::platform::fatFamilyRules(rb::platform::VolumeKind::Fat);
        continue;
      }
      if (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('-'))) {
        r.entries.push_back({f.chopped(1).toUtf8(), f.endsWith(QLatin1Char('/'))});
        continue;
      }
      const bool unreadable = f.endsWith(QLatin1Char('!'));
      const bool selected = unreadable || f.endsWith(QLatin1Char('*'));
      if (selected) f.chop(1);
      // Not text: a Latin-1 byte before the name, shown as a replacement character.
      const QByteArray native = unreadable ? "\xef" + f.toUtf8() : QByteArray();
      r.files.push_back({unreadable ? rb::platform::decodeName(native) : f, selected, native});
    }
    const rb::rename::RenamePlan plan = rb::rename::PlanRename(r);
    QStringList got;
    // Native names as shown, bytes that are not text as \xNN.
    auto shown = [](const QByteArray &native) {
      if (rb::platform::isFaithfulName(native)) return rb::platform::decodeName(native);
      QString t;
      for (const char c : native)
        t += uchar(c) < 0x80 ? QString(QLatin1Char(c))
                             : QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
      return t;
    };
    for (const rb::rename::RenameStep &s : plan.steps) {
      QCOMPARE(rb::platform::decodeName(s.nativeFrom), s.from);
      QCOMPARE(rb::platform::decodeName(s.nativeTo), s.to);
      if (s.kind == rb::rename::RenameStep::Kind::ToFinal) QVERIFY(rb::platform::isFaithfulName(s.nativeTo));
      QString t = shown(s.nativeFrom) + QLatin1Char('>') + shown(s.nativeTo);
      if (s.kind == rb::rename::RenameStep::Kind::ToFinal)
        t += QLatin1Char('#') + QString::number(s.number) + (s.showsNotice ? QStringLiteral("!") : QString());
      got << t;
    }
    QCOMPARE(got, steps);
    QCOMPARE(plan.failure ? plan.failure->number() : 0, failure);
    if (plan.failure) QVERIFY(!plan.failure->description().isEmpty());
    QCOMPARE(plan.refused, refused);
    QCOMPARE(plan.nextStart.value_or(0), nextStart);
    QCOMPARE(plan.destPath.value_or(QString()), QStringLiteral("/pictures"));
    for (const rb::rename::Refusals policy :
         {rb::rename::Refusals::StopAtFirst, rb::rename::Refusals::CollectAll})
      QCOMPARE(rbtest::Planned(rb::rename::PlanRename(r, policy)),
               rbtest::Planned(rbtest::ReferencePlan::of(r, policy)));
  }

  // The preview's plan: every file refused is named, also where a refusal leaves a name
  // held that a later step wanted (the later one is refused in turn), and the first
  // refusal is the one a run stops at.
  void everyRefusal_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("nothing refused") << L({"a.jpg*", "b.jpg"}) << QStringList() << "p" << QStringList();
    QTest::newRow("two files, each kept from its name")
        << L({"a.jpg*", "b.jpg*", "c.jpg"}) << L({"p1.jpg/", "p2.jpg"}) << "p" << L({"a.jpg", "b.jpg"});
    // p2.jpg stays with its file, whose own new name a folder holds: c.jpg cannot take it.
    QTest::newRow("a refusal leaves a name held")
        << L({"p2.jpg*", "c.jpg*", "d.jpg"}) << L({"p1.jpg/"}) << "p" << L({"p2.jpg", "c.jpg"});
    QTest::newRow("a chain of them") << L({"p2.jpg*", "p3.jpg*", "p4.jpg*", "x.jpg"}) << L({"p1.jpg/"}) << "p"
                                     << L({"p2.jpg", "p3.jpg", "p4.jpg"});
    QTest::newRow("two-phase: a temporary name taken")
        << L({"a.jpg*", "b.jpg*"}) << L({"az0temp.jpg"}) << "p" << L({"a.jpg"});
    // Too short for its temporary name, ab still goes to its final name, which is hidden.
    QTest::newRow("two-phase: too short, and hidden names")
        << L({"ab*", "b.jpg*"}) << QStringList() << "." << L({"ab", "ab", "b.jpg"});
  }

  void everyRefusal() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, entries);
    QFETCH(QString, head);
    QFETCH(QStringList, refused);
    const rb::rename::RenameRequest r = requestOf(files, entries, head);
    const rb::rename::RenamePlan all = rb::rename::PlanRename(r, Refusals::CollectAll);
    QCOMPARE(refusedNames(all, r), refused);
    QCOMPARE(rbtest::Planned(all), rbtest::Planned(rbtest::ReferencePlan::of(r, Refusals::CollectAll)));
    const rb::rename::RenamePlan first = rb::rename::PlanRename(r, Refusals::StopAtFirst);
    QCOMPARE(refusedNames(first, r), refused.mid(0, 1));
    QCOMPARE(first.steps.empty(), !refused.isEmpty());
    if (!refused.isEmpty()) QCOMPARE(first.failure->description(), all.failure->description());
  }

  // The table of who holds which name, through many additions and removals (a removal
  // closes its gap, so lookups past it must still find what lies beyond), against a map.
  // Names are looked up by their own bytes and by a copy of them alike.
  void nameTableAgreesWithAMap() {
    QRandomGenerator random(7);
    rb::rename::NameTable table;
    std::map<QByteArray, int> map;
    std::vector<rb::rename::NameTable::Key> keys, copies;
    for (int k = 0; k < 5000; ++k) {
      const QByteArray name = "IMG_" + QByteArray::number(k) + ".jpg";
      keys.emplace_back(name);
      copies.emplace_back(QByteArray(name.constData(), name.size()));
    }
    for (int op = 0; op < 200000; ++op) {
      const size_t at = size_t(random.bounded(int(keys.size())));
      const rb::rename::NameTable::Key &key = (random.bounded(2) ? keys : copies)[at];
      if (random.bounded(3) == 0) {
        table.erase(key.ref());
        map.erase(key.name);
      } else {
        bool added = false;
        rb::rename::NameHolder &h = table.insert(key.ref(), added);
        QCOMPARE(added, !map.count(key.name));
        if (added) h.index = map[key.name] = op;
      }
      if (op % 1000 == 0)
        for (const auto &k : copies) {
          const rb::rename::NameHolder *h = table.find(k.ref());
          QCOMPARE(h ? h->index : -1, map.count(k.name) ? map[k.name] : -1);
        }
    }
  }

  // On folders made up at random, with names that collide every which way (letter case
  // on FAT, temporary names, folders, files outside the list, RAW and XMP companions,
  // numbers past 32767), the plan is the reference's, refusals and their wording included.
  void planAgreesWithTheReference() {
    QRandomGenerator random(20240601);
    const QStringList pool{
        QStringLiteral("1.jpg"),       QStringLiteral("2.jpg"),  QStringLiteral("3.jpg"),
        QStringLiteral("p1.jpg"),      QStringLiteral("p2.jpg"), QStringLiteral("P3.JPG"),
        QStringLiteral("az0temp.jpg"), QStringLiteral("a.jpg"),  QStringLiteral("b.jpg"),
        QStringLiteral("1z0temp.jpg"), QStringLiteral("ab"),     QStringLiteral("p2z0temp.jpg")};
    const QStringList companions{QStringLiteral("a.CR2"), QStringLiteral("a.jpg.xmp"),
                                 QStringLiteral("p1.xmp"), QStringLiteral("p2.nef"), QStringLiteral("1.dng")};
    const QStringList heads{QString(), QStringLiteral("p"), QStringLiteral("P"), QStringLiteral(".")};
    int refused = 0, settled = 0;
    for (int c = 0; c < 3000; ++c) {
      rb::rename::RenameRequest r;
      r.head = heads[random.bounded(int(heads.size()))];
      r.startText = QString::number(random.bounded(4) == 0 ? 32766 : random.bounded(1, 4));
      r.digitText = QString::number(random.bounded(3));
      r.extension = QStringLiteral(".jpg");
      r.folder = QStringLiteral("/pictures");
      if (random.bounded(3) == 0) r.rules = rb::platform::fatFamilyRules(rb::platform::VolumeKind::Fat);
      QStringList names = pool;
      std::shuffle(names.begin(), names.end(), std::mt19937(random.generate()));
      const int listed = random.bounded(1, 7), outside = random.bounded(3);
      const bool all = random.bounded(2) == 0;
      for (int i = 0; i < listed; ++i)
        r.files.push_back({names[i], all || random.bounded(2) == 0, names[i].toUtf8()});
      for (int i = 0; i < listed; ++i) r.entries.push_back({names[i].toUtf8(), false});
      for (int i = listed; i < listed + outside; ++i)
        r.entries.push_back({names[i].toUtf8(), random.bounded(2) == 0});
      if (random.bounded(3) == 0) {
        for (const QString &e : companions)
          if (random.bounded(2) == 0) r.entries.push_back({e.toUtf8(), false});
        rb::rename::ArrangeRun(r, rb::rename::Companions::Along);
      }
      for (const Refusals policy : {Refusals::StopAtFirst, Refusals::CollectAll}) {
        const rb::rename::RenamePlan plan = rb::rename::PlanRename(r, policy);
        QCOMPARE(rbtest::Planned(plan), rbtest::Planned(rbtest::ReferencePlan::of(r, policy)));
        (plan.refused ? refused : settled) += 1;
      }
    }
    QVERIFY2(refused > 1000 && settled > 1000, qPrintable(QStringLiteral("%1 %2").arg(refused).arg(settled)));
  }

  // Runs long enough for the plan's threads, each file renamed from and into the names of
  // others and of entries outside the list, agree with the reference too.
  void longRunsAgreeWithTheReference() {
    QRandomGenerator random(1234);
    for (int c = 0; c < 12; ++c) {
      const int count = 4096 + random.bounded(4096);
      rb::rename::RenameRequest r;
      r.head = random.bounded(2) ? QStringLiteral("p") : QString();
      r.startText = QString::number(random.bounded(1, 3));
      r.digitText = QStringLiteral("1");
      r.extension = QStringLiteral(".jpg");
      r.folder = QStringLiteral("/pictures");
      if (c % 3 == 2) r.rules = rb::platform::fatFamilyRules(rb::platform::VolumeKind::Fat);
      const bool all = c % 2 == 0;
      // The names of the run's numbers, some of them in other case.
      const auto name = [&](int k) {
        const QString n =
            (random.bounded(3) ? r.head : QString()) + QString::number(k) + QStringLiteral(".jpg");
        return random.bounded(5) ? n : n.toUpper();
      };
      QSet<QString> used;
      for (int i = 0; i < count; ++i) {
        QString n = name(random.bounded(2 * count));
        while (used.contains(n.toCaseFolded())) n = QStringLiteral("x") + n;
        used.insert(n.toCaseFolded());
        r.files.push_back({n, all || random.bounded(2) == 0, n.toUtf8()});
        r.entries.push_back({n.toUtf8(), false});
      }
      for (int e = 0; e < count / 100; ++e) {
        const QString n =
            name(random.bounded(2 * count)) + (random.bounded(2) ? QString() : QStringLiteral("z"));
        if (!used.contains(n.toCaseFolded())) r.entries.push_back({n.toUtf8(), random.bounded(2) == 0});
      }
      for (const Refusals policy : {Refusals::StopAtFirst, Refusals::CollectAll})
        QCOMPARE(rbtest::Planned(rb::rename::PlanRename(r, policy)),
                 rbtest::Planned(rbtest::ReferencePlan::of(r, policy)));
    }
  }
};

QTEST_GUILESS_MAIN(TestRenamePlan)
#include "test_renameplan.moc"
