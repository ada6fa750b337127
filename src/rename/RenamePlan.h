#pragma once

#include "toolkit/Failure.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// A rename run worked out before any file is touched: which file goes from which name to
// which, with which number, and where the run stops. The run itself (BatchRename) only
// carries the steps out; a preview or an undo can be built on the same plan.
namespace rb::rename {

// One entry of the right-hand list as the run reads it.
struct ListedFile {
  QString name;  // the bare name the list shows; a run reads it for selected entries only
  bool selected = false;
  bool faithful = true;  // false when the shown name is not the file's real name
};

// What a run reads from the window when it starts.
struct RenameRequest {
  QString head, startText, digitText, tail;  // the numbering row, verbatim
  QString extension;                         // with its dot: ".jpg"
  QString folder;                            // the list's folder as it gives it
  std::vector<ListedFile> files;             // in list order
};

enum class RenameMode {
  Direct,    // some or none selected: each selected file straight to its final name
  TwoPhase,  // every listed file selected: all to temporary names, then to final names
};

struct RenameStep {
  enum class Kind { ToTemporary, ToFinal };
  Kind kind = Kind::ToFinal;
  int listIndex = 0;
  QString from, to;          // bare names in the plan's folder
  qint16 number = 0;         // ToFinal: the file's number, CurrentNumber while it is renamed
  bool showsNotice = false;  // ToFinal: the number is above 50

  // Final names take their number, yield once and may show the notice first;
  // the move to a temporary name does none of that.
  bool yields() const { return kind == Kind::ToFinal; }
};

struct RenamePlan {
  // State fields the run writes before its first rename, as far as it gets.
  std::optional<qint16> startCurrentNumber;  // CurrentNumber: the start number less one
  std::optional<qint32> digitCount;          // DigitCount
  std::optional<QString> destPath;           // DestPath: the folder, normalised

  RenameMode mode = RenameMode::Direct;
  std::vector<RenameStep> steps;  // carried out in order; each may still fail on the disk

  // Where the run stops after the steps above, for a reason known beforehand: a bad
  // number text, a number past 32767, a name too short for its temporary name, or a name
  // that must not reach the file system (then `steps` is empty: nothing is renamed).
  std::optional<Failure> failure;
  bool refused = false;  // the failure comes before any rename though the run would have
                         // reached some: a name that is no bare file name, or unreadable

  // After every step succeeded: the start-number bar's new value (the number after the
  // last one used; the typed start number when nothing was renamed).
  std::optional<int> nextStart;
};

RenamePlan PlanRename(const RenameRequest &request);

// Why `name` cannot be given to a file in the folder as it is (empty when it can): a
// name with "/" or NUL would leave the folder or be cut, "." and ".." are the folders
// themselves.
QString BareNameProblem(const QString &name);

}  // namespace rb::rename
