#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Files for the transfer benchmarks, and the plain tools they are measured against.
namespace benchfiles {

[[noreturn]] inline void die(const char *what) {
  std::perror(what);
  std::exit(2);
}

inline QByteArray native(const QString &path) { return QFile::encodeName(path); }

// A benchmark whose run did not leave `count` files matching `pattern` in `folder` ends
// here: its figure would not be of the work it names.
inline void expectFiles(const QString &folder, const QString &pattern, int count) {
  const qsizetype found = QDir(folder).entryList({pattern}, QDir::Files).size();
  if (found == count) return;
  std::fprintf(stderr, "%s holds %d files named %s, not %d\n", qPrintable(folder), int(found),
               qPrintable(pattern), count);
  std::exit(2);
}

// A rename that never replaces, as the rename benchmarks' baselines call it.
inline void renameNoReplace(const QByteArray &from, const QByteArray &to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0)
    die("renameat2");
}

// A file of `size` bytes, `block` over and over.
inline void writeFile(const QByteArray &path, const QByteArray &block, qint64 size) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) die("open");
  for (qint64 done = 0; done < size;) {
    const qint64 n = qMin<qint64>(block.size(), size - done);
    if (::write(fd, block.constData(), size_t(n)) != n) die("write");
    done += n;
  }
  ::close(fd);
}

// Bytes no file system compresses or shares, the same in every run.
inline QByteArray randomBlock(qint64 size) {
  QByteArray block(size, Qt::Uninitialized);
  QRandomGenerator gen(1);
  for (qsizetype i = 0; i + 4 <= block.size(); i += 4) {
    const quint32 v = gen.generate();
    std::memcpy(block.data() + i, &v, 4);
  }
  return block;
}

inline void run(const QString &program, const QStringList &args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(program, args);
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "%s failed\n", qPrintable(program));
    std::exit(2);
  }
}

inline void shell(const QString &script) { run(QStringLiteral("sh"), {QStringLiteral("-c"), script}); }

inline QString quoted(const QString &path) { return QLatin1Char('\'') + path + QLatin1Char('\''); }

// An empty folder of that name.
inline void fresh(const QString &folder) {
  QDir(folder).removeRecursively();
  if (!QDir().mkpath(folder)) die("mkpath");
}

}  // namespace benchfiles
