#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

// The program's settings store as the tests read and write it: the real store (QSettings,
// in the test's own home), by the keys the program keeps ("setting/Ichi2", "clock/…").
// Needs nothing of the window.
namespace rbtest {

inline QString Stored(const QString &key) {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
                   QStringLiteral("Renbanker"))
      .value(key)
      .toString();
}

inline void Store(const QString &key, const QString &value) {
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
            QStringLiteral("Renbanker"))
      .setValue(key, value);
}

// The keys of a section ("clock"), without the section's name.
inline QStringList StoredKeys(const QString &section) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
                  QStringLiteral("Renbanker"));
  store.beginGroup(section);
  return store.childKeys();
}

// Forgets everything an exit or a dialog stored.
inline void ClearStore() {
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Renbanker"),
            QStringLiteral("Renbanker"))
      .clear();
}

}  // namespace rbtest
