#include "Settings.h"

#include "toolkit/SettingsStore.h"

namespace rb::Settings {

namespace {

const QString Application = QStringLiteral("Renbanker");
const QString Section = QStringLiteral("setting");
const QString ClockSection = QStringLiteral("clock");
const QString LeftKey = QStringLiteral("Ichi1");
const QString RightKey = QStringLiteral("Ichi2");
const QString OrderKey = QStringLiteral("Order");
const QString CompanionsKey = QStringLiteral("Companions");
const QString DateFieldsKey = QStringLiteral("DateFields");
const QString NumberPerDayKey = QStringLiteral("NumberPerDay");
const QString KindKey = QStringLiteral("Kind");
const QString On = QStringLiteral("1");
const QString Off = QStringLiteral("0");

QString get(const QString &key, const QString &defaultValue) {
  return GetSetting(Application, Section, key, defaultValue);
}
void save(const QString &key, const QString &value) { SaveSetting(Application, Section, key, value); }
bool isOn(const QString &key) { return get(key, Off) == On; }
const QString &onOff(bool on) { return on ? On : Off; }

QString hexOf(const QString &part) { return QString::fromLatin1(part.toUtf8().toHex()); }

QString cameraKey(const rename::CameraId &camera) {
  return hexOf(camera.make) + QLatin1Char('_') + hexOf(camera.model) + QLatin1Char('_') +
         hexOf(camera.serial);
}

std::optional<rename::CameraId> cameraOfKey(const QString &key) {
  const QStringList parts = key.split(QLatin1Char('_'));
  if (parts.size() != 3) return std::nullopt;
  QStringList text;
  for (const QString &part : parts) {
    const QByteArray hex = part.toLatin1();
    if (part.size() % 2 != 0 || QByteArray::fromHex(hex).toHex() != hex.toLower()) return std::nullopt;
    text << QString::fromUtf8(QByteArray::fromHex(hex));
  }
  return rename::CameraId{text[0], text[1], text[2]};
}

}  // namespace

QString LeftFolder(const QString &defaultValue) { return get(LeftKey, defaultValue); }
QString RightFolder(const QString &defaultValue) { return get(RightKey, defaultValue); }

Numbering StoredNumbering() {
  Numbering n;
  n.order = rename::RowStoredAs(get(OrderKey, rename::NumberingOrders().front().stored)).order;
  if (isOn(CompanionsKey)) n.companions = rename::Companions::Along;
  n.dateFields = isOn(DateFieldsKey);
  n.numberPerDay = isOn(NumberPerDayKey);
  return n;
}

QString StoredKind() { return get(KindKey, QString()); }

void Store(const QString &left, const QString &right, const Numbering &numbering, const QString &kind) {
  save(LeftKey, left);
  save(RightKey, right);
  save(OrderKey, rename::RowOf(numbering.order).stored);
  save(CompanionsKey, onOff(numbering.companions == rename::Companions::Along));
  save(DateFieldsKey, onOff(numbering.dateFields));
  save(NumberPerDayKey, onOff(numbering.numberPerDay));
  save(KindKey, kind);
}

rename::ClockCorrections StoredClocks() {
  rename::ClockCorrections clocks;
  const QMap<QString, QString> stored = GetSection(Application, ClockSection);
  for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
    const std::optional<rename::CameraId> camera = cameraOfKey(it.key());
    bool number = false;
    const qint64 seconds = it.value().toLongLong(&number);
    if (camera && number && seconds != 0 && qAbs(seconds) <= rename::MaxCorrectionSeconds)
      clocks[*camera] = seconds;
  }
  return clocks;
}

void StoreClocks(const rename::ClockCorrections &clocks) {
  QMap<QString, QString> values;
  for (const auto &[camera, seconds] : clocks) values.insert(cameraKey(camera), QString::number(seconds));
  SaveSection(Application, ClockSection, values);
}

}  // namespace rb::Settings
