#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Per-process homes for the settings store, the runtime folder (instance lock), the trash
// and the journal, so a test or a benchmark never touches the user's own. Made before the
// application object and before any QSettings.
class PrivateHomes {
 public:
  PrivateHomes() {
    for (const char *var :
         {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      const QString dir = m_root.path() + QLatin1Char('/') + QString::fromLatin1(var);
      QDir().mkpath(dir);
      QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      qputenv(var, QFile::encodeName(dir));
    }
  }
  QString root() const { return m_root.path(); }

 private:
  QTemporaryDir m_root;
};
