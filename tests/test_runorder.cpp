// The order a run takes its files in and the companions that go with them, without the
// window: a request in the list's order is put into the run's (ArrangeRun), by the dates
// taken or by the list, each selected picture followed by the RAW and XMP files of the
// folder named after it. The window's tests (test_numberorder) prove the same on real
// folders through the numbering menu.
#include "TextLists.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "rename/RunOrder.h"

#include <QtTest>

namespace {

using rb::rename::Companions;
using rb::rename::NumberingOrder;

using rbtest::L;

// The list: "name" unselected, "name*" selected, "@N" its date taken (seconds). The
// folder holds the listed files and `entries` ("name/" a folder), in that order.
rb::rename::RenameRequest requestOf(const QStringList &listed, const QStringList &entries,
                                    NumberingOrder order, bool fat) {
  rb::rename::RenameRequest r;
  r.extension = QStringLiteral(".jpg");
  r.order = order;
  if (fat) r.rules = rb::platform::fatFamilyRules(rb::platform::VolumeKind::Fat);
  for (QString f : listed) {
    qint64 taken = 0;
    if (const qsizetype at = f.indexOf(QLatin1Char('@')); at >= 0) {
      taken = f.mid(at + 1).toLongLong() * 1'000'000'000;
      f.truncate(at);
    }
    const bool selected = f.endsWith(QLatin1Char('*'));
    if (selected) f.chop(1);
    rb::rename::ListedFile file{f, selected, f.toUtf8()};
    file.taken.ns = taken;
    file.taken.source = rb::rename::DateSource::Taken;
    r.files.push_back(file);
    r.entries.push_back({f.toUtf8(), false});
  }
  for (const QString &e : entries)
    r.entries.push_back(
        {e.endsWith(QLatin1Char('/')) ? e.chopped(1).toUtf8() : e.toUtf8(), e.endsWith(QLatin1Char('/'))});
  return r;
}

// The run's files as one line each: "name*" a selected picture, "name" one that only keeps
// its name, "  name -> end" a companion of the picture above it (selected with it), with
// what its new names end in.
QStringList arranged(const rb::rename::RenameRequest &r) {
  QStringList out;
  int picture = -1;
  for (size_t i = 0; i < r.files.size(); ++i) {
    const rb::rename::ListedFile &f = r.files[i];
    if (!f.isCompanion()) {
      picture = int(i);
      out << f.name + (f.selected ? QStringLiteral("*") : QString());
      continue;
    }
    const bool ownPicture = f.companionOf == picture && f.selected && f.native == f.name.toUtf8();
    out << QStringLiteral("  %1 -> %2%3")
               .arg(f.name, f.end, ownPicture ? QString() : QStringLiteral(" (wrong)"));
  }
  return out;
}

}  // namespace

class TestRunOrder : public QObject {
  Q_OBJECT

 private slots:
  void arrange_data() {
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("byTaken");
    QTest::addColumn<bool>("along");
    QTest::addColumn<bool>("fat");
    QTest::addColumn<QStringList>("run");
    QTest::addColumn<QStringList>("refused");  // pictures refused before any name is formed

    // ---- the order of the dates taken ----
    QTest::newRow("taken earlier, listed later")
        << L({"a.jpg*@200", "b.jpg*@100"}) << QStringList() << true << false << false
        << L({"b.jpg*", "a.jpg*"}) << QStringList();
    QTest::newRow("by name, the list's order") << L({"a.jpg*@200", "b.jpg*@100"}) << QStringList() << false
                                               << false << false << L({"a.jpg*", "b.jpg*"}) << QStringList();
    QTest::newRow("equal dates keep the list's order")
        << L({"d.jpg*@100", "c.jpg*@100", "b.jpg*@50", "a.jpg*@100"}) << QStringList() << true << false
        << false << L({"b.jpg*", "d.jpg*", "c.jpg*", "a.jpg*"}) << QStringList();
    // The unselected keep their places; the selected take the places of the selected.
    QTest::newRow("some selected") << L({"a.jpg*@300", "x.jpg@1", "b.jpg*@100", "y.jpg@2", "c.jpg*@200"})
                                   << QStringList() << true << false << false
                                   << L({"b.jpg*", "x.jpg", "c.jpg*", "y.jpg", "a.jpg*"}) << QStringList();

    // ---- companions ----
    QTest::newRow("a RAW file and a sidecar, in the folder's order")
        << L({"IMG_1.jpg*", "IMG_2.jpg"}) << L({"IMG_1.xmp", "IMG_1.CR2", "IMG_2.nef"}) << false << true
        << false << L({"IMG_1.jpg*", "  IMG_1.xmp -> .xmp", "  IMG_1.CR2 -> .CR2", "IMG_2.jpg"})
        << QStringList();
    QTest::newRow("none without companions") << L({"IMG_1.jpg*"}) << L({"IMG_1.xmp", "IMG_1.CR2"}) << false
                                             << false << false << L({"IMG_1.jpg*"}) << QStringList();
    QTest::newRow("every RAW extension in any case, nothing else")
        << L({"a.jpg*"})
        << L({"a.cr2", "a.CR3", "a.Nef", "a.arw", "a.RAF", "a.orf", "a.rw2", "a.dng", "a.PEF", "a.srw",
              "a.txt", "a.jpg.txt", "a.tif", "a.CR2/", "ab.cr2", ".cr2"})
        << false << true << false
        << L({"a.jpg*", "  a.cr2 -> .cr2", "  a.CR3 -> .CR3", "  a.Nef -> .Nef", "  a.arw -> .arw",
              "  a.RAF -> .RAF", "  a.orf -> .orf", "  a.rw2 -> .rw2", "  a.dng -> .dng", "  a.PEF -> .PEF",
              "  a.srw -> .srw"})
        << QStringList();
    // A sidecar named after the full name takes the run's extension before its own.
    QTest::newRow("a sidecar of the full name")
        << L({"IMG_1.jpeg*", "IMG_10.jpg"}) << L({"IMG_1.jpeg.xmp", "IMG_1.jpg.XMP", "IMG_1.jpeg.cr2"})
        << false << true << false << L({"IMG_1.jpeg*", "  IMG_1.jpeg.xmp -> .jpg.xmp", "IMG_10.jpg"})
        << QStringList();
    // A listed RAW file (a kind that lists pictures and RAWs together) goes with its selected
    // picture of the same stem and takes no number of its own.
    QTest::newRow("a listed RAW goes with its selected picture")
        << L({"a.jpg*", "a.dng*"}) << QStringList() << false << true << false
        << L({"a.jpg*", "  a.dng -> .dng"}) << QStringList();
    QTest::newRow("an unselected picture's companions stay with it")
        << L({"a.jpg", "b.jpg*"}) << L({"a.CR2", "b.CR2"}) << false << true << false
        << L({"a.jpg", "b.jpg*", "  b.CR2 -> .CR2"}) << QStringList();
    QTest::newRow("companions follow their picture in the order of the dates")
        << L({"a.jpg*@300", "b.jpg*@100"}) << L({"a.xmp", "b.dng", "a.dng"}) << true << true << false
        << L({"b.jpg*", "  b.dng -> .dng", "a.jpg*", "  a.xmp -> .xmp", "  a.dng -> .dng"}) << QStringList();
    // On FAT and exFAT letter case does not count, elsewhere it does.
    QTest::newRow("FAT: a companion in other case")
        << L({"IMG_1.jpg*"}) << L({"img_1.cr2", "IMG_1.JPG.XMP"}) << false << true << true
        << L({"IMG_1.jpg*", "  img_1.cr2 -> .cr2", "  IMG_1.JPG.XMP -> .jpg.XMP"}) << QStringList();
    QTest::newRow("elsewhere, other case is another name")
        << L({"IMG_1.jpg*"}) << L({"img_1.cr2", "IMG_1.JPG.XMP"}) << false << true << false
        << L({"IMG_1.jpg*"}) << QStringList();
    // Two pictures could own it: neither takes it, and the selected ones are refused.
    QTest::newRow("two pictures claim one companion")
        << L({"IMG_1.jpg*", "IMG_1.jpeg", "other.jpg*"}) << L({"IMG_1.CR2", "other.CR2"}) << false << true
        << false << L({"IMG_1.jpg*", "IMG_1.jpeg", "other.jpg*", "  other.CR2 -> .CR2"})
        << L({"IMG_1.jpg: IMG_1.CR2"});
    QTest::newRow("both selected, both refused, where the dates put them")
        << L({"p.jpg*@200", "p.jpeg*@100"}) << L({"p.xmp"}) << true << true << false
        << L({"p.jpeg*", "p.jpg*"}) << L({"p.jpg: p.xmp", "p.jpeg: p.xmp"});
    // p.jpg.xmp is p.jpg's by its full name and p.jpg.jpeg's by its stem.
    QTest::newRow("a sidecar both a stem's and a full name's")
        << L({"p.jpg*", "p.jpg.jpeg*"}) << L({"p.jpg.xmp"}) << false << true << false
        << L({"p.jpg*", "p.jpg.jpeg*"}) << L({"p.jpg.jpeg: p.jpg.xmp", "p.jpg: p.jpg.xmp"});
  }

  void arrange() {
    QFETCH(QStringList, listed);
    QFETCH(QStringList, entries);
    QFETCH(bool, byTaken);
    QFETCH(bool, along);
    QFETCH(bool, fat);
    QFETCH(QStringList, run);
    QFETCH(QStringList, refused);
    rb::rename::RenameRequest r =
        requestOf(listed, entries, byTaken ? NumberingOrder::Taken : NumberingOrder::Name, fat);
    rb::rename::ArrangeRun(r, along ? Companions::Along : Companions::Alone);
    QCOMPARE(arranged(r), run);
    QStringList got;
    for (const rb::rename::Refusal &f : r.refusedBefore) {
      const rb::rename::ListedFile &picture = r.files[size_t(f.listIndex)];
      QVERIFY(!picture.isCompanion());
      QVERIFY2(f.reason.contains(QStringLiteral("一緒に変換できません")), qPrintable(f.reason));
      // The reason names the companion and every picture that claims it.
      const qsizetype cut = f.reason.indexOf(QStringLiteral("」は"));
      got << picture.name + QStringLiteral(": ") + f.reason.mid(1, cut - 1);
    }
    QCOMPARE(got, refused);
    // Every file of the list is still there, once (a listed RAW as its picture's companion);
    // each companion after its picture.
    for (QString name : listed) {
      name = name.section(QLatin1Char('@'), 0, 0);
      if (name.endsWith(QLatin1Char('*'))) name.chop(1);
      QCOMPARE(std::count_if(r.files.begin(), r.files.end(),
                             [&](const rb::rename::ListedFile &f) { return f.name == name; }),
               std::ptrdiff_t(1));
    }
    for (size_t i = 0; i < r.files.size(); ++i)
      if (r.files[i].isCompanion()) QVERIFY(size_t(r.files[i].companionOf) < i);
  }
};

QTEST_GUILESS_MAIN(TestRunOrder)
#include "test_runorder.moc"
