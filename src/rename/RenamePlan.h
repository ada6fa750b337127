#pragma once

#include "platform/FolderHandle.h"
#include "toolkit/Failure.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// A rename run worked out before any file is touched: which file goes from which name to
// which, with which number, and where the run stops. The run itself (BatchRename) only
// carries the steps out; a preview or an undo can be built on the same plan.
namespace rb::rename {

// One entry of the right-hand list as the run reads it (for selected entries only).
struct ListedFile {
  QString name;  // the bare name the list shows
  bool selected = false;
  QByteArray native;  // the file's real name, in native bytes; empty: `name` encoded
};

// What a run reads from the window when it starts.
struct RenameRequest {
  QString head, startText, digitText, tail;  // the numbering row, verbatim
  QString extension;                         // with its dot: ".jpg"
  QString folder;                            // the list's folder as it gives it
  std::vector<ListedFile> files;             // in list order
  platform::NameRules rules;                 // what the folder's volume takes as a name
};

enum class RenameMode {
  Direct,    // some or none selected: each selected file straight to its final name
  TwoPhase,  // every listed file selected: all to temporary names, then to final names
};

struct RenameStep {
  enum class Kind { ToTemporary, ToFinal };
  Kind kind = Kind::ToFinal;
  int listIndex = 0;
  QString from, to;                 // bare names in the plan's folder, as shown
  QByteArray nativeFrom, nativeTo;  // the same in native bytes, as the file system has them
  qint16 number = 0;                // ToFinal: the file's number, CurrentNumber while it is renamed
  bool showsNotice = false;         // ToFinal: the number is above 50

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

  // Why the run stops, known beforehand. Before any rename (then `steps` is empty): a
  // bad number text; or, refused, what would stop the run part-way: a number past 32767
  // anywhere in it, a name too short for its temporary name, a name the volume cannot
  // hold (too long, a character it refuses, a name that is no bare file name), a name
  // that would be hidden, two files of the run given one name. After every rename: the
  // number after the last one does not fit (start 32767).
  std::optional<Failure> failure;
  bool refused = false;  // the failure comes before any rename though the run would have
                         // renamed files

  // After every step succeeded: the start-number bar's new value (the number after the
  // last one used; the typed start number when nothing was renamed).
  std::optional<int> nextStart;
};

RenamePlan PlanRename(const RenameRequest &request);

// Why `name` cannot be given to a file in the folder as it is (empty when it can): a
// name with "/" or NUL would leave the folder or be cut, "." and ".." are the folders
// themselves.
QString BareNameProblem(const QString &name);

// The mark a temporary name carries before its extension.
const QString &TemporaryMark();

}  // namespace rb::rename
