#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A benchmark's temporary folder, which also holds the settings store, the runtime folder
// (instance lock) and the trash, so a run never touches the user's own; and the offscreen
// platform unless another is asked for. Made before the application object.
class BenchHomes {
 public:
  BenchHomes() {
    for (const char *var :
         {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      const QString dir = m_root.path() + QLatin1Char('/') + QString::fromLatin1(var);
      QDir().mkpath(dir);
      QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      qputenv(var, QFile::encodeName(dir));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QString path() const { return m_root.path(); }

 private:
  QTemporaryDir m_root;
};
