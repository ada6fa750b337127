#pragma once

#include "ListContents.h"
#include "TestSupport.h"
#include "app/MainFormRenbanker.h"

#include <QSettings>

namespace rbtest {

// The real main window, built as the program builds it, its message boxes recorded; its
// start sequence not run yet.
struct BuiltWindow {
  RecordingMessages messages;
  rb::MainFormRenbanker w{rb::Seams{messages}};
};

// The real main window after its start sequence, shown.
struct LoadedWindow : BuiltWindow {
  LoadedWindow() {
    if (!w.Form_Load()) qFatal("window did not load");
    w.show();
  }
};

// The settings store's entries of the remembered folders ("Ichi1", "Ichi2").
inline QString StoredFolder(const QString &key) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
              QStringLiteral("Renbanker"));
  return s.value(QStringLiteral("setting/") + key).toString();
}
inline void StoreFolder(const QString &key, const QString &folder) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
              QStringLiteral("Renbanker"));
  s.setValue(QStringLiteral("setting/") + key, folder);
}

// Forgets the folders a previous exit stored, so each case starts on the load folders.
inline void ClearStoredFolders() {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
              QStringLiteral("Renbanker"));
  s.clear();
}

}  // namespace rbtest
