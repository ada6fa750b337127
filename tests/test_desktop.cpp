// The program as the desktop sees it: installed into a temporary prefix, its desktop entry
// and AppStream file validated by the desktop's own tools, its icon at every size under
// the one id; and the Debian package made from the build, read back.
#include "TestSupport.h"

#include <QImage>
#include <QProcess>

namespace {

struct Run {
  int code = -1;
  QString out;  // standard output and error together
};

Run run(const QString &program, const QStringList &arguments, const QString &folder = QString()) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (!folder.isEmpty()) p.setWorkingDirectory(folder);
  p.start(program, arguments);
  if (!p.waitForStarted()) return {-1, program + QStringLiteral(" did not start")};
  p.waitForFinished(-1);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

const QString Id = QStringLiteral(RB_DESKTOP_ID);

}  // namespace

class TestDesktop : public QObject {
  Q_OBJECT

  QTemporaryDir m_prefix;

 private slots:
  void initTestCase() {
    const Run installed =
        run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(RB_BUILD_DIR),
                                      QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(installed.code == 0, qPrintable(installed.out));
  }

  void installsTheProgramUnderOneId() {
    const QString p = m_prefix.path();
    QVERIFY(QFileInfo(p + QStringLiteral("/bin/renbanker")).isExecutable());
    // The reader process, where the program finds it: beside itself, by a relative path.
    QVERIFY(QFileInfo(p + QStringLiteral("/libexec/renbanker/renbanker-reader")).isExecutable());
    for (const QString &file :
         {QStringLiteral("/share/applications/%1.desktop"), QStringLiteral("/share/metainfo/%1.metainfo.xml"),
          QStringLiteral("/share/icons/hicolor/scalable/apps/%1.svg")})
      QVERIFY2(QFile::exists(p + file.arg(Id)), qPrintable(file.arg(Id)));
    // Each PNG is of the size its folder names, drawn (not empty), with transparent corners.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      const QString png = p + QStringLiteral("/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Id);
      const QImage icon(png);
      QVERIFY2(!icon.isNull(), qPrintable(png));
      QCOMPARE(icon.size(), QSize(size, size));
      QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
      QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) == 255);
    }
  }

  void desktopEntryIsValidAndOpensFolders() {
    const QString entry = m_prefix.path() + QStringLiteral("/share/applications/%1.desktop").arg(Id);
    const Run checked = run(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(checked.code == 0 && checked.out.trimmed().isEmpty(), qPrintable(checked.out));

    // Read as the desktop reads it: key=value lines (";" ends list items, not the line).
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QMap<QString, QString> desktop;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
      if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0)
        desktop.insert(line.left(eq), line.mid(eq + 1));
    QCOMPARE(desktop.value(QStringLiteral("Exec")), QStringLiteral("renbanker %f"));
    QCOMPARE(desktop.value(QStringLiteral("Icon")), Id);
    QCOMPARE(desktop.value(QStringLiteral("MimeType")), QStringLiteral("inode/directory;"));
    QVERIFY(desktop.value(QStringLiteral("Categories"))
                .split(QLatin1Char(';'))
                .contains(QStringLiteral("Graphics")));
    // The window's class as the X11 platform gives it: the application's name.
    QCOMPARE(desktop.value(QStringLiteral("StartupWMClass")), QStringLiteral("Renbanker"));
    for (const char *key : {"Name", "Name[ja]", "Comment", "Comment[ja]"})
      QVERIFY2(!desktop.value(QString::fromLatin1(key)).isEmpty(), key);
  }

  void metainfoIsValid() {
    const QString meta = m_prefix.path() + QStringLiteral("/share/metainfo/%1.metainfo.xml").arg(Id);
    const Run checked =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), meta});
    QVERIFY2(checked.code == 0, qPrintable(checked.out));
    // Neither errors (E:), warnings (W:), infos (I:) nor pedantic notes (P:).
    QVERIFY2(!checked.out.contains(
                 QRegularExpression(QStringLiteral("^[EWIP]: "), QRegularExpression::MultilineOption)),
             qPrintable(checked.out));
    QFile file(meta);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    QVERIFY(xml.contains(QStringLiteral("<id>%1</id>").arg(Id)));
    QVERIFY(xml.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(Id)));
    QVERIFY(xml.contains(QStringLiteral("<release version=\"" RB_VERSION "\"")));
  }

  // The package of the build: its name, its dependencies (the libraries dpkg-shlibdeps
  // found, and what the program loads without linking), its files, and lintian's word.
  void debianPackage() {
    QTemporaryDir out;
    const Run made = run(QStringLiteral("cpack"),
                         {QStringLiteral("--config"), QStringLiteral(RB_BUILD_DIR "/CPackConfig.cmake"),
                          QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path()},
                         out.path());
    QVERIFY2(made.code == 0, qPrintable(made.out));
    const QString deb = out.path() + QStringLiteral("/renbanker_" RB_VERSION "_amd64.deb");
    QVERIFY2(QFile::exists(deb), qPrintable(made.out));

    const Run control = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb});
    QCOMPARE(control.code, 0);
    QMap<QString, QString> fields;
    for (const QString &line : control.out.split(QLatin1Char('\n')))
      if (const qsizetype colon = line.indexOf(QStringLiteral(": "));
          colon > 0 && !line.startsWith(QLatin1Char(' ')))
        fields.insert(line.left(colon), line.mid(colon + 2));
    QCOMPARE(fields.value(QStringLiteral("Package")), QStringLiteral("renbanker"));
    QCOMPARE(fields.value(QStringLiteral("Version")), QStringLiteral(RB_VERSION));
    QCOMPARE(fields.value(QStringLiteral("Architecture")), QStringLiteral("amd64"));
    const QString depends = fields.value(QStringLiteral("Depends"));
    for (const QString &needed :
         {QStringLiteral("libqt6widgets6"), QStringLiteral("libqt6gui6"), QStringLiteral("libqt6core6"),
          QStringLiteral("libc6"), QStringLiteral("libstdc++6"), QStringLiteral("qt6-qpa-plugins"),
          QStringLiteral("qt6-image-formats-plugins"), QStringLiteral("fonts-ipafont-gothic"),
          // the reader process's own
          QStringLiteral("libexiv2-27"), QStringLiteral("libheif1")})
      QVERIFY2(depends.contains(needed), qPrintable(needed + QStringLiteral(" missing from: ") + depends));

    const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    for (const QString &file :
         {QStringLiteral("./usr/bin/renbanker"), QStringLiteral("./usr/libexec/renbanker/renbanker-reader"),
          QStringLiteral("./usr/share/applications/%1.desktop").arg(Id),
          QStringLiteral("./usr/share/metainfo/%1.metainfo.xml").arg(Id),
          QStringLiteral("./usr/share/icons/hicolor/256x256/apps/%1.png").arg(Id),
          QStringLiteral("./usr/share/doc/renbanker/copyright")})
      QVERIFY2(contents.out.contains(QStringLiteral(" root/root ")) && contents.out.contains(file),
               qPrintable(file));

    const Run lint = run(QStringLiteral("lintian"), {deb});
    QVERIFY2(lint.code == 0, qPrintable(lint.out));
    QVERIFY2(!lint.out.contains(
                 QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)),
             qPrintable(lint.out));
  }
};

RBTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
