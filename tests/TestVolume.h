#pragma once

#include "MountedAt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

namespace rbtest {

// A small file system of its own, mounted in a temporary folder for the length of one
// test and unmounted (with its image removed) when it goes: a FAT or exFAT image through
// FUSE (case-insensitive names, no hard links, no RENAME_NOREPLACE, characters refused),
// a size-limited tmpfs (a second file system; a full disk), or a read-only bind mount of
// a folder. Mounting needs root and, for the images, /dev/fuse; where the machine cannot
// mount, reason() says why and the test skips:
//
//   rbtest::TestVolume fat(rbtest::TestVolume::Fat, 4096);
//   if (!fat.ok()) QSKIP(qPrintable(fat.reason()));
//
// fusefat's own ways: a rename stamps the current time, a full disk answers EPERM,
// names that are not ASCII are refused; large files are slow there (use exFAT).
class TestVolume {
 public:
  enum Kind {
    Fat,       // sizeKiB: image size; fusefat
    ExFat,     // sizeKiB: image size (at least 1024); exfat-fuse on a loop device
    Tmpfs,     // sizeKiB: the file system's size
    ReadOnly,  // `source`: the folder shown read-only at path()
  };

  TestVolume(Kind kind, int sizeKiB, const QString &source = QString()) : m_kind(kind) {
    if (!m_dir.isValid()) {
      fail(QStringLiteral("no temporary folder"));
      return;
    }
    m_mount = m_dir.path() + QStringLiteral("/mnt");
    QDir().mkpath(m_mount);
    if (::geteuid() != 0) {
      fail(QStringLiteral("mounting a test volume needs root"));
      return;
    }
    const QString image = m_dir.path() + QStringLiteral("/volume.img");
    switch (kind) {
      case Fat:
        if (!fuseReady()) return;
        if (!run(QStringLiteral("mkfs.vfat"), {QStringLiteral("-C"), image, QString::number(sizeKiB)}))
          return;
        if (!run(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, m_mount}))
          return;
        break;
      case ExFat: {
        if (!fuseReady()) return;
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(sizeKiB) * 1024)) {
          fail(QStringLiteral("cannot make the image"));
          return;
        }
        f.close();
        if (!run(QStringLiteral("mkfs.exfat"), {image})) return;
        QString loop;
        if (!run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image}, &loop))
          return;
        m_loop = loop.trimmed();
        if (!run(QStringLiteral("mount.exfat-fuse"), {m_loop, m_mount})) return;
        break;
      }
      case Tmpfs:
        if (!run(QStringLiteral("mount"),
                 {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                  QStringLiteral("size=%1k").arg(sizeKiB), QStringLiteral("tmpfs"), m_mount}))
          return;
        break;
      case ReadOnly:
        if (!run(QStringLiteral("mount"), {QStringLiteral("--bind"), source, m_mount})) return;
        m_mounted = true;
        if (!run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), m_mount}))
          return;
        break;
    }
    m_mounted = true;
  }

  ~TestVolume() {
    if (m_mounted) {
      if (m_kind == Fat) run(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_mount});
      if (isMounted()) run(QStringLiteral("umount"), {m_mount});
      if (isMounted()) run(QStringLiteral("umount"), {QStringLiteral("-l"), m_mount});
    }
    if (!m_loop.isEmpty()) run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loop});
  }

  TestVolume(const TestVolume &) = delete;
  TestVolume &operator=(const TestVolume &) = delete;

  bool ok() const { return m_mounted && m_reason.isEmpty(); }
  QString reason() const { return m_reason; }
  QString path() const { return m_mount; }
  QString file(const QString &name) const { return m_mount + QLatin1Char('/') + name; }

 private:
  bool fuseReady() {
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
      fail(QStringLiteral("no /dev/fuse on this machine"));
      return false;
    }
    return true;
  }

  bool isMounted() const { return rbtest::IsMountedAt(m_mount); }

  void fail(const QString &why) { m_reason = why; }

  bool run(const QString &program, const QStringList &args, QString *out = nullptr) {
    if (QStandardPaths::findExecutable(program).isEmpty() &&
        QStandardPaths::findExecutable(program, {QStringLiteral("/sbin"), QStringLiteral("/usr/sbin")})
            .isEmpty()) {
      fail(program + QStringLiteral(" is not installed"));
      return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      fail(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed());
      return false;
    }
    if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return true;
  }

  Kind m_kind;
  QTemporaryDir m_dir;
  QString m_mount, m_loop, m_reason;
  bool m_mounted = false;
};

}  // namespace rbtest
