#pragma once

#include <QString>

// The two folders the program remembers per user, in the settings store: application
// "Renbanker", section "setting", "Ichi1" the left folder and "Ichi2" the right one, as
// plain texts as the folder lists give them.
namespace rb::RememberedFolders {

QString Left(const QString &defaultValue);
QString Right(const QString &defaultValue);

// Left first, then right; a store that cannot be written fails, naming its key.
void Store(const QString &left, const QString &right);

}  // namespace rb::RememberedFolders
