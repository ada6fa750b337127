#pragma once

#include <QString>

// The per-user settings store (the platform's native store through QSettings).
namespace rb {

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue);
void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value);

}  // namespace rb
