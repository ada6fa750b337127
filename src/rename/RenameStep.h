#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One rename of a planned run (a rename run, its undo, its recovery), and a file the plan
// will not rename.
namespace rb::rename {

struct RenameStep {
  enum class Kind { ToTemporary, ToFinal };
  Kind kind = Kind::ToFinal;
  int listIndex = 0;
  QString from, to;                 // bare names in the plan's folder, as shown
  QByteArray nativeFrom, nativeTo;  // the same in native bytes, as the file system has them
  qint16 number = 0;                // ToFinal: the file's number, CurrentNumber while it is renamed
  bool showsNotice = false;         // ToFinal: the number is above NoticeAbove

  // Final names take their number, may yield and may show the notice first; the move to a
  // temporary name does none of that.
  bool yields() const { return kind == Kind::ToFinal; }
};

// Numbers (files, in a move) above this show the notice while they are renamed.
constexpr int NoticeAbove = 50;

// A file the plan will not rename, and why.
struct Refusal {
  int listIndex = 0;
  QString reason;  // naming the file, in words
};

}  // namespace rb::rename
