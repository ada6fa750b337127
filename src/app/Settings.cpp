#include "Settings.h"

#include "toolkit/SettingsStore.h"

namespace rb::Settings {

namespace {

const QString Application = QStringLiteral("Renbanker");
const QString Section = QStringLiteral("setting");
const QString LeftKey = QStringLiteral("Ichi1");
const QString RightKey = QStringLiteral("Ichi2");
const QString OrderKey = QStringLiteral("Order");
const QString CompanionsKey = QStringLiteral("Companions");
const QString KindKey = QStringLiteral("Kind");
const QString ByName = QStringLiteral("name");
const QString ByTaken = QStringLiteral("taken");

QString get(const QString &key, const QString &defaultValue) {
  return GetSetting(Application, Section, key, defaultValue);
}
void save(const QString &key, const QString &value) { SaveSetting(Application, Section, key, value); }

}  // namespace

QString LeftFolder(const QString &defaultValue) { return get(LeftKey, defaultValue); }
QString RightFolder(const QString &defaultValue) { return get(RightKey, defaultValue); }

Numbering StoredNumbering() {
  Numbering n;
  if (get(OrderKey, ByName) == ByTaken) n.order = rename::NumberingOrder::Taken;
  if (get(CompanionsKey, QStringLiteral("0")) == QStringLiteral("1"))
    n.companions = rename::Companions::Along;
  return n;
}

QString StoredKind() { return get(KindKey, QString()); }

void Store(const QString &left, const QString &right, const Numbering &numbering, const QString &kind) {
  save(LeftKey, left);
  save(RightKey, right);
  save(OrderKey, numbering.order == rename::NumberingOrder::Taken ? ByTaken : ByName);
  save(CompanionsKey,
       numbering.companions == rename::Companions::Along ? QStringLiteral("1") : QStringLiteral("0"));
  save(KindKey, kind);
}

}  // namespace rb::Settings
