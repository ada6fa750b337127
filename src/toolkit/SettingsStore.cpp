#include "SettingsStore.h"

#include "Failure.h"
#include "MessageTexts.h"

#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>

namespace rb {

namespace {
QString keyPath(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }

// QSettings tells only that the store could not be written; the place says why.
QString whyNotWritten(const QSettings &store) {
  if (store.status() == QSettings::FormatError) return QStringLiteral("ファイルの形式が正しくありません");
  const QFileInfo file(store.fileName());
  QString dir = file.absolutePath();
  while (!QFileInfo::exists(dir) && dir.size() > 1) dir = QFileInfo(dir).absolutePath();
  if (QStorageInfo(dir).isReadOnly()) return QStringLiteral("読み取り専用のボリュームにあります");
  if (file.exists() ? !file.isWritable() : !QFileInfo(dir).isWritable())
    return QStringLiteral("書き込む権限がありません");
  if (file.exists() && file.isDir()) return MessageTexts::FolderOfThatName;
  return QStringLiteral("書き込みに失敗しました（ディスクの空きやボリュームの状態を確かめてください）");
}
// Written through to the file now, so a failure is told while the user still knows what
// was to be stored.
void written(QSettings &store, const QString &key) {
  store.sync();
  if (store.status() != QSettings::NoError)
    throw Failure(Failure::PathFileAccess,
                  QStringLiteral("設定を保存できません（%1）。設定ファイル「%2」に書き込めません：%3")
                      .arg(key, store.fileName(), whyNotWritten(store)));
}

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
  written(store, key);
}

QMap<QString, QString> GetSection(const QString &application, const QString &section) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, application, application);
  store.beginGroup(section);
  QMap<QString, QString> values;
  for (const QString &key : store.childKeys()) values.insert(key, store.value(key).toString());
  return values;
}

void SaveSection(const QString &application, const QString &section, const QMap<QString, QString> &values) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, application, application);
  store.remove(section);
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    store.setValue(keyPath(section, it.key()), it.value());
  written(store, section);
}

}  // namespace rb
