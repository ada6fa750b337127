#pragma once

#include "TestSupport.h"
#include "app/MainFormRenbanker.h"

#include <QSettings>

namespace rbtest {

// The real main window after its start sequence, shown, with its message boxes recorded.
struct LoadedWindow {
  RecordingMessages messages;
  rb::MainFormRenbanker w{rb::Seams{messages}};
  LoadedWindow() {
    if (!w.Form_Load()) qFatal("window did not load");
    w.show();
  }
};

// Forgets the folders a previous exit stored, so each case starts on the load folders.
inline void ClearStoredFolders() {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
              QStringLiteral("Renbanker"));
  s.clear();
}

}  // namespace rbtest
