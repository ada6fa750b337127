#include "NumberingChoices.h"

#include "SettingsPlace.h"
#include "toolkit/SettingsStore.h"

namespace rb::NumberingChoices {

namespace {
using SettingsPlace::Application;
using SettingsPlace::Section;
const QString OrderKey = QStringLiteral("Order");
const QString CompanionsKey = QStringLiteral("Companions");
const QString ByName = QStringLiteral("name");
const QString ByTaken = QStringLiteral("taken");
}  // namespace

Choices Stored() {
  Choices c;
  if (GetSetting(Application, Section, OrderKey, ByName) == ByTaken) c.order = rename::NumberingOrder::Taken;
  if (GetSetting(Application, Section, CompanionsKey, QStringLiteral("0")) == QStringLiteral("1"))
    c.companions = rename::Companions::Along;
  return c;
}

void Store(const Choices &c) {
  SaveSetting(Application, Section, OrderKey, c.order == rename::NumberingOrder::Taken ? ByTaken : ByName);
  SaveSetting(Application, Section, CompanionsKey,
              c.companions == rename::Companions::Along ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace rb::NumberingChoices
