#include "SettingsStore.h"

#include "Failure.h"

#include <QSettings>

namespace rb {

namespace {
QString keyPath(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }
}  // namespace

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, application, application);
  return store.value(keyPath(section, key), defaultValue).toString();
}

void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, application, application);
  store.setValue(keyPath(section, key), value);
  store.sync();
  if (store.status() != QSettings::NoError)
    throw Failure(Failure::PathFileAccess,
                  QStringLiteral("設定を保存できません（%1）：%2").arg(key, store.fileName()));
}

}  // namespace rb
