#pragma once

#include <QString>

// Where the program's entries lie in the per-user settings store.
namespace rb::SettingsPlace {

inline const QString Application = QStringLiteral("Renbanker");
inline const QString Section = QStringLiteral("setting");

}  // namespace rb::SettingsPlace
