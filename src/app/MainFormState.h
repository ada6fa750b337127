#pragma once

#include "rename/CameraClock.h"

#include <QRect>
#include <QString>
#include <QtGlobal>

namespace rb {

// The main window's state record, owned by the window and written only by its own code:
// a subsystem (rename, transfer, view) is handed what it needs of it in its request and
// returns what changed in its result, which the window's handler writes here. It lives
// as long as the main window. Texts start empty, numbers at 0, booleans false.
struct MainFormState {
  qint32 DigitCount = 0;       // digit count of the sequence number
  QString SourcePath;          // left folder, normalised, taken when a transfer starts
  QString DestPath;            // right folder, normalised, taken when a command on it starts
  QString ViewPath;            // folder of the view list, normalised
  qint16 CurrentNumber = 0;    // running sequence number; arithmetic on it fails on overflow
  QString SavedPath1;          // left folder taken at exit; the default read at start
  QString SavedPath2;          // right folder taken at exit; the default read at start
  qint32 LastListCount = 0;    // entries of the list the running command just counted
  QString Extension;           // extension with its dot given to renamed files
  bool OwnExtensions = false;  // the kind chosen lists several formats: each renamed file keeps
                               // its own extension (Extension is empty)
  bool ViewMode = false;
  bool QuickMode = false;
  // The list position carried between the file list and the view list: written by the
  // right list's size display and by the view display, reset by a change of the right
  // folder, read when view mode is switched.
  qint32 IndexPoint = 0;
  QRect AnimRectFrom;  // window animation rectangles (screen pixels)
  QRect AnimRectTo;
  // カメラの時計合わせ: each camera's correction, as stored; read at start, written when
  // the dialog is left with OK.
  rename::ClockCorrections Clocks;
};

}  // namespace rb
