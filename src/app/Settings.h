#pragma once

#include "rename/CameraClock.h"
#include "rename/RunOrder.h"
#include "rename/TakenDate.h"

#include <QString>

// What the program remembers per user, all in one place of the settings store: application
// "Renbanker", section "setting". "Ichi1" the left folder and "Ichi2" the right one, as
// plain texts as the folder lists give them; "Order" ("name" or "taken"), "Companions",
// "DateFields" and "NumberPerDay" ("0" or "1"), the numbering menu's choices; "Kind", the
// extension menu's ("jpg", "png", "raw", "photos", …, as MenuCommands names them). Read at
// start, written by the two exits; a value missing or not one of these reads as the default.
//
// Section "clock": the corrections of カメラの時計合わせ, one key a camera, written when the
// dialog is left with OK. The key is the camera's maker, model and serial number, each as
// the hex digits of its UTF-8 joined by "_" ("43616e6f6e_...": no character of theirs meets
// the store's own syntax, its group separator or a store that folds letter case); the
// value is the correction in seconds ("3600", "-30"). A key or a value that is not of this
// form is passed over.
namespace rb::Settings {

QString LeftFolder(const QString &defaultValue);
QString RightFolder(const QString &defaultValue);

struct Numbering {
  rename::NumberingOrder order = rename::NumberingOrder::Name;
  rename::Companions companions = rename::Companions::Alone;
  bool dateFields = false, numberPerDay = false;
};
Numbering StoredNumbering();

// The extension menu's kind; empty where none is stored.
QString StoredKind();

// What an exit stores, in this order: the left folder, the right one, the numbering
// choices, the kind. A store that cannot be written fails, naming its key.
void Store(const QString &left, const QString &right, const Numbering &numbering, const QString &kind);

rename::ClockCorrections StoredClocks();
// The section holds exactly these afterwards; fails as Store does.
void StoreClocks(const rename::ClockCorrections &clocks);

}  // namespace rb::Settings
