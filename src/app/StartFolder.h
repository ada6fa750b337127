#pragma once

#include <QString>

// The folder the panes show when the window loads.
namespace rb::StartFolder {

struct Choice {
  QString folder;   // the home folder or, where it cannot be read, the nearest one above
  QString problem;  // what keeps the home folder from being shown ("" when nothing does)
};

// The home folder when it can be read; else the nearest folder above it that can, the
// root at the last. A home folder that is missing, unreadable or a dangling link must
// not keep the program from starting.
Choice Choose();

}  // namespace rb::StartFolder
