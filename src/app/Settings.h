#pragma once

#include "rename/RunOrder.h"
#include "rename/TakenDate.h"

#include <QString>

// What the program remembers per user, all in one place of the settings store: application
// "Renbanker", section "setting". "Ichi1" the left folder and "Ichi2" the right one, as
// plain texts as the folder lists give them; "Order" ("name" or "taken") and "Companions"
// ("0" or "1"), the numbering menu's choices; "Kind", the extension menu's ("jpg", "png",
// "raw", "photos", …, as MenuCommands names them). Read at start, written by the two exits;
// a value missing or not one of these reads as the default.
namespace rb::Settings {

QString LeftFolder(const QString &defaultValue);
QString RightFolder(const QString &defaultValue);

struct Numbering {
  rename::NumberingOrder order = rename::NumberingOrder::Name;
  rename::Companions companions = rename::Companions::Alone;
};
Numbering StoredNumbering();

// The extension menu's kind; empty where none is stored.
QString StoredKind();

// What an exit stores, in this order: the left folder, the right one, the numbering
// choices, the kind. A store that cannot be written fails, naming its key.
void Store(const QString &left, const QString &right, const Numbering &numbering, const QString &kind);

}  // namespace rb::Settings
