#pragma once

#include <QString>

// Folder and file name texts shared by the lists and the commands of both panes.
namespace rb {

// A folder as the lists keep it: absolute, "/"-separated, no trailing separator but at
// a root.
QString CleanFolderPath(const QString &path);

// A pane's folder made ready to have "/" + a bare name appended: a root ("/", or a
// drive root such as "C:\") loses its trailing separator, so full names never carry two.
// Any other folder keeps its name whole, a "\" at its end included.
QString NormalizeFolderPath(const QString &folder);

}  // namespace rb
