#pragma once

#include <QFont>
#include <QStringList>

namespace rb {

// The program's face: the design font first, then Japanese faces that are installed.
QFont ProgramFont(double points, bool bold = false);

// Of the wanted families, the first that is installed (all of them when none is).
QStringList JapaneseFamilies(const QStringList &wanted);

}  // namespace rb
