#pragma once

#include <QMap>
#include <QString>

// The per-user settings store (the platform's native store through QSettings).
namespace rb {

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue);
void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value);

// Every key of a section with its value, and the section made to hold exactly `values`
// (its other keys removed); a store that cannot be written fails as SaveSetting does.
QMap<QString, QString> GetSection(const QString &application, const QString &section);
void SaveSection(const QString &application, const QString &section, const QMap<QString, QString> &values);

}  // namespace rb
