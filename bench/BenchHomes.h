#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>

// A benchmark's temporary folder, which also holds the settings store, the runtime folder
// (instance lock) and the trash, so a run never touches the user's own; and the offscreen
// platform unless another is asked for, whose word on each window it cannot raise is kept
// out of the report. Made before the application object.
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
    static const QtMessageHandler passOn =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
          if (text.startsWith(QLatin1String("This plugin does not support"))) return;
          if (passOn)
            passOn(type, context, text);
          else
            std::fprintf(stderr, "%s\n", qPrintable(text));
        });
  }
  QString path() const { return m_root.path(); }

 private:
  QTemporaryDir m_root;
};
