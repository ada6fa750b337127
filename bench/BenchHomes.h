#pragma once

#include "../tests/PrivateHomes.h"
#include "platform/ProcessMemory.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

// A benchmark's temporary folder, which also holds the settings store, the runtime folder
// (instance lock) and the trash, so a run never touches the user's own; and the offscreen
// platform unless another is asked for, whose word on each window it cannot raise is kept
// out of the report; and the program's own way of keeping memory, as it starts. Made
// before the application object.
class BenchHomes {
 public:
  BenchHomes() {
    rb::platform::KeepFreedMemory();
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
  QString path() const { return m_homes.root(); }

 private:
  PrivateHomes m_homes;
};
