// Folders as real collections hold them, and what must never happen in them: acting on
// the wrong files, crashing, hanging, or reporting a failure as success. Every case runs
// on a real folder (a temporary one, or a FAT or exFAT volume mounted through FUSE) and
// checks the whole folder afterwards: each content, by checksum, under the name it must
// carry. Cases that need a mount skip, saying why, where the machine cannot mount.
#include "PlatformLayer.h"
#include "TestSupport.h"
#include "TestVolume.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"

using rbtest::TestVolume;

Q_DECLARE_METATYPE(rbtest::TestVolume::Kind)

namespace {

// "name=content" files in `folder`.
void writeFiles(const QString &folder, const QStringList &lines) {
  for (const QString &line : lines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    QFile f(folder + QLatin1Char('/') + line.left(eq));
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot make a test file");
    f.write(line.mid(eq + 1).toUtf8());
  }
}

// The folder's files as "name=content", sorted (the contents are short texts).
QStringList readFiles(const QString &folder) {
  QStringList lines;
  const QDir d(folder);
  for (const QString &name : d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    QFile f(d.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read back a test file");
    lines << name + QLatin1Char('=') + QString::fromUtf8(f.readAll());
  }
  return lines;
}

QString kindName(TestVolume::Kind kind) {
  return kind == TestVolume::Fat ? QStringLiteral("FAT") : QStringLiteral("exFAT");
}

}  // namespace

class TestHostile : public QObject {
  Q_OBJECT

 private slots:
  // ---- a folder held open on FAT and exFAT volumes (FUSE: no RENAME_NOREPLACE, no links,
  // names that differ only in case are one name) ----

  void volumeRename_data() {
    QTest::addColumn<TestVolume::Kind>("kind");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<rb::platform::FileError>("error");
    QTest::addColumn<QStringList>("after");
    for (const TestVolume::Kind kind : {TestVolume::Fat, TestVolume::ExFat}) {
      const QByteArray on = " on " + kindName(kind).toLatin1();
      auto row = [&](const char *name) -> QTestData & { return QTest::newRow(name + on) << kind; };
      row("renames") << QStringList{QStringLiteral("a.jpg=A")} << QStringLiteral("a.jpg")
                     << QStringLiteral("b.jpg") << rb::platform::FileError::None
                     << QStringList{QStringLiteral("b.jpg=A")};
      row("never replaces") << QStringList{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")}
                            << QStringLiteral("a.jpg") << QStringLiteral("b.jpg")
                            << rb::platform::FileError::AlreadyExists
                            << QStringList{QStringLiteral("a.jpg=A"), QStringLiteral("b.jpg=B")};
      row("never replaces a name taken in another case")
          << QStringList{QStringLiteral("a.jpg=A"), QStringLiteral("B.JPG=B")} << QStringLiteral("a.jpg")
          << QStringLiteral("b.jpg") << rb::platform::FileError::AlreadyExists
          << QStringList{QStringLiteral("B.JPG=B"), QStringLiteral("a.jpg=A")};
      row("case-only change") << QStringList{QStringLiteral("IMG_0001.JPG=P"), QStringLiteral("x.jpg=X")}
                              << QStringLiteral("IMG_0001.JPG") << QStringLiteral("img_0001.jpg")
                              << rb::platform::FileError::None
                              << QStringList{QStringLiteral("img_0001.jpg=P"), QStringLiteral("x.jpg=X")};
      row("missing source leaves no claim")
          << QStringList{QStringLiteral("b.jpg=B")} << QStringLiteral("a.jpg") << QStringLiteral("c.jpg")
          << rb::platform::FileError::NotFound << QStringList{QStringLiteral("b.jpg=B")};
    }
  }

  void volumeRename() {
    QFETCH(TestVolume::Kind, kind);
    QFETCH(QStringList, before);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(rb::platform::FileError, error);
    QFETCH(QStringList, after);
    TestVolume volume(kind, kind == TestVolume::Fat ? 2048 : 4096);
    if (!volume.ok()) QSKIP(qPrintable(volume.reason()));
    writeFiles(volume.path(), before);
    rb::platform::FolderHandle folder;
    QVERIFY(folder.open(volume.path()).ok());
    // Qt alone does not tell an exFAT volume through FUSE from others.
    const rb::platform::NameRules rules = folder.nameRules();
    if (!rbtest::PortableLayer() || kind == TestVolume::Fat) {
      QCOMPARE(rules.kind,
               kind == TestVolume::Fat ? rb::platform::VolumeKind::Fat : rb::platform::VolumeKind::ExFat);
      QVERIFY(rules.lengthInUtf16);
      QVERIFY(rules.refusedCharacters.contains(QLatin1Char('?')));
    }
    QVERIFY(rules.caseInsensitive);

    const rb::platform::FileResult r = folder.renameNoReplace(from.toUtf8(), to.toUtf8());
    QVERIFY2(r.error == error,
             qPrintable(QStringLiteral("error %1: %2").arg(int(r.error)).arg(r.systemMessage)));
    QCOMPARE(readFiles(volume.path()), after);  // nothing replaced, no claim or name aside left
  }
};

RBTEST_MAIN(TestHostile)
#include "test_hostile.moc"
