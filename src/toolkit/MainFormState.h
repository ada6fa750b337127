#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

namespace rb {

// The main window's state record. The commands of every subsystem read and write it
// under these names; it lives as long as the main window. Texts start empty, numbers
// at 0, booleans false.
struct MainFormState {
  qint32 DigitCount = 0;     // digit count of the sequence number
  QString SourcePath;        // left folder, normalised, taken when a transfer starts
  QString DestPath;          // right folder, normalised, taken when a command on it starts
  QString ViewPath;          // folder of the view list, normalised
  qint16 CurrentNumber = 0;  // running sequence number; arithmetic on it fails on overflow
  QString SavedPath1;        // left folder taken at exit; the default read at start
  QString SavedPath2;        // right folder taken at exit; the default read at start
  qint32 LastListCount = 0;  // entries of the list the running command just counted
  QString Extension;         // extension with its dot given to renamed files
  bool ViewMode = false;
  bool QuickMode = false;
  bool SelectingAll = false;  // true while select-all sets the right list's selection
  QRect AnimRectFrom;         // window animation rectangles (screen pixels)
  QRect AnimRectTo;
};

}  // namespace rb
