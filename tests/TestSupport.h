#pragma once

#include "PrivateHomes.h"
#include "RecordingMessages.h"
#include "TextLists.h"

#include <QApplication>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace rbtest {

// The threads of this process, where the system tells (Linux); -1 elsewhere.
inline int ThreadCount() {
  const QDir tasks(QStringLiteral("/proc/self/task"));
  return tasks.exists() ? int(tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()) : -1;
}

// Per-process homes for the settings store, the runtime folder (instance lock) and the
// trash, set before the application object exists. Call from main() or initTestCase
// before any QSettings is made.
using TestEnvironment = PrivateHomes;

// Files in a temporary folder with known contents, to check nothing was lost.
class TestDir {
 public:
  TestDir() { QVERIFY(m_dir.isValid()); }
  QString path() const { return m_dir.path(); }
  QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

  // Creates name with content (default: the name itself), returns its full path.
  QString write(const QString &name, const QByteArray &content = QByteArray()) const {
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot create test file");
    f.write(content.isNull() ? name.toUtf8() : content);
    return f.fileName();
  }
  QString mkdir(const QString &name) const {
    QDir(m_dir.path()).mkpath(name);
    return file(name);
  }
  QStringList names() const {
    QStringList n = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return n;
  }
  // name -> SHA-1 of content, for every file of the folder.
  QMap<QString, QByteArray> checksums() const;

 private:
  QTemporaryDir m_dir;
};

// name -> SHA-1 of content, for every file (hidden ones too) of `folder`.
inline QMap<QString, QByteArray> checksums(const QString &folder) {
  QMap<QString, QByteArray> sums;
  for (const QString &n : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    QFile f(folder + QLatin1Char('/') + n);
    if (f.open(QIODevice::ReadOnly))
      sums.insert(n, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
  }
  return sums;
}

inline QMap<QString, QByteArray> TestDir::checksums() const { return rbtest::checksums(path()); }

}  // namespace rbtest

// main() of a test program: the temporary homes first, then the application object.
#define RBTEST_MAIN(TestClass)              \
  int main(int argc, char **argv) {         \
    rbtest::TestEnvironment environment;    \
    QApplication app(argc, argv);           \
    app.setQuitOnLastWindowClosed(false);   \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }
