#pragma once

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace rbtest {

// A folder tree written and read back as lines, relative to a root (a temporary folder
// or a mounted test volume): "name=content" a file, "name/" a folder, "name->target" a
// symbolic link, "name=>other" a second hard link of the file other. read() lists every
// entry, hidden ones too, so a left-over temporary file shows.
class FileTree {
 public:
  explicit FileTree(const QString &root) : m_root(root) {}

  QString path(const QString &name = QString()) const {
    return name.isEmpty() ? m_root : m_root + QLatin1Char('/') + name;
  }
  QByteArray native(const QString &name) const { return QFile::encodeName(path(name)); }

  // False when the file system cannot hold the lines as given.
  bool make(const QStringList &lines) const {
    for (const QString &line : lines) {
      if (line.endsWith(QLatin1Char('/'))) {
        if (!QDir().mkpath(path(line))) return false;
      } else if (const qsizetype hard = line.indexOf(QLatin1String("=>")); hard > 0) {
        if (::link(native(line.mid(hard + 2)).constData(), native(line.left(hard)).constData()) != 0)
          return false;
      } else if (const qsizetype arrow = line.indexOf(QLatin1String("->")); arrow > 0) {
        if (!QFile::link(line.mid(arrow + 2), path(line.left(arrow)))) return false;
      } else {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        QFile f(path(line.left(eq)));
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(line.mid(eq + 1).toUtf8());
      }
    }
    return true;
  }

  QStringList read() const {
    QStringList lines;
    QDirIterator it(m_root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      const QFileInfo info = it.fileInfo();
      const QString name = QDir(m_root).relativeFilePath(info.filePath());
      if (info.isSymbolicLink()) {
        lines << name + QStringLiteral("->") + info.symLinkTarget().section(QLatin1Char('/'), -1);
      } else if (info.isDir()) {
        lines << name + QLatin1Char('/');
      } else {
        QFile f(info.filePath());
        lines << name + QLatin1Char('=') +
                     (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("?"));
      }
    }
    lines.sort();
    return lines;
  }

  // Sets a file's modified time (to the millisecond) and its permission bits.
  bool stamp(const QString &name, const QDateTime &modified, mode_t mode = 0640) const {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return false;
    if (!f.setFileTime(modified, QFileDevice::FileModificationTime)) return false;
    return ::chmod(native(name).constData(), mode) == 0;
  }

  QDateTime modified(const QString &name) const { return QFileInfo(path(name)).lastModified(); }
  mode_t mode(const QString &name) const {
    struct stat st;
    return ::stat(native(name).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  ino_t inode(const QString &name) const {
    struct stat st;
    return ::lstat(native(name).constData(), &st) == 0 ? st.st_ino : 0;
  }

 private:
  QString m_root;
};

// SHA-1 of a file's content (empty when it cannot be read).
inline QByteArray checksumOf(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(&f);
  return hash.result();
}

}  // namespace rbtest
