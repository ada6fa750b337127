#include "RememberedFolders.h"

#include "SettingsPlace.h"
#include "toolkit/SettingsStore.h"

namespace rb::RememberedFolders {

namespace {
using SettingsPlace::Application;
using SettingsPlace::Section;
const QString LeftKey = QStringLiteral("Ichi1");
const QString RightKey = QStringLiteral("Ichi2");
}  // namespace

QString Left(const QString &defaultValue) { return GetSetting(Application, Section, LeftKey, defaultValue); }
QString Right(const QString &defaultValue) {
  return GetSetting(Application, Section, RightKey, defaultValue);
}

void Store(const QString &left, const QString &right) {
  SaveSetting(Application, Section, LeftKey, left);
  SaveSetting(Application, Section, RightKey, right);
}

}  // namespace rb::RememberedFolders
