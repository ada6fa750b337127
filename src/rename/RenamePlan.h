#pragma once

#include "CameraClock.h"
#include "NumberingOrders.h"
#include "RenameStep.h"
#include "TakenDate.h"
#include "platform/FolderHandle.h"
#include "toolkit/Failure.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

// A rename run worked out before any file is touched: which file goes from which name to
// which, with which number, and where the run stops. The run itself (BatchRename) only
// carries the steps out; the preview shows the same plan, and the undo and the recovery
// of a recorded run plan their moves by the same rules (MovePlan.h).
namespace rb::rename {

// One entry of the right-hand list as the run reads it (for selected entries only), or a
// companion of a selected picture (its RAW file, its XMP sidecar) renamed with it.
struct ListedFile {
  QString name;  // the bare name the list shows
  bool selected = false;
  QByteArray native;  // the file's real name, in native bytes; empty: `name` encoded
  // A companion: the index of its picture among the run's files (always before it); it
  // takes the picture's number and no number of its own.
  int companionOf = -1;
  // What its new name ends in after the tail: its own extension as written (".CR2": a
  // companion, or any file where the kind keeps each file's own), or for a sidecar named
  // after the picture's full name the picture's end and its own (".jpg.xmp"); empty: the
  // run's extension.
  QString end{};
  TakenDate taken{};  // the date it is numbered by, where the run numbers by dates taken

  bool isCompanion() const { return companionOf >= 0; }
};

// What a file's new and temporary names end in: its own end, else the run's extension.
inline const QString &EndOf(const ListedFile &file, const QString &extension) {
  return file.end.isEmpty() ? extension : file.end;
}

// A name's own extension with its dot, as written (".HEIC"); empty for a name without one.
inline QString OwnExtension(const QString &name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? name.mid(dot) : QString();
}

// An entry of the folder as the run finds it before it plans. Whatever holds a name there
// and is not a file of the run keeps that name: no file of the run can be given it.
using FolderEntry = platform::NamedEntry;

// What a run reads from the window when it starts.
struct RenameRequest {
  QString head, startText, digitText, tail;  // the numbering row, verbatim
  QString extension;  // with its dot: ".jpg"; empty where each file keeps its own (its end)
  QString folder;     // the list's folder as it gives it
  // In numbering order (the list's, or that of the dates taken), each picture's
  // companions right after it; unselected ones (`native` only) where they fall.
  std::vector<ListedFile> files;
  NumberingOrder order = NumberingOrder::Name;
  // 日時を名前に入れる: the head's and the tail's date fields filled in from each file's date
  // (NameForm); 日ごとに番号を振り直す: the numbers start again each day. Both need the dates,
  // set right by their cameras' clocks first, whatever the order.
  bool dateFields = false, numberPerDay = false;
  ClockCorrections clocks{};
  // Refused before any name is formed (a companion two pictures claim), by file.
  std::vector<Refusal> refusedBefore;
  std::vector<FolderEntry> entries;  // the folder's entries, the run's files among them
  platform::NameRules rules;         // what the folder's volume takes as a name
};

enum class RenameMode {
  Direct,    // some or none selected: each selected file straight to its final name
  TwoPhase,  // every listed file selected: all to temporary names, then to final names
};

// What the plan does at a file it refuses: a run stops there (nothing of it is carried
// out), the preview goes on and shows every file it refuses.
enum class Refusals { StopAtFirst, CollectAll };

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
  // that would be hidden, two files of the run given one name, a name another entry of
  // the folder has. After every rename: the number after the last one does not fit
  // (start 32767).
  std::optional<Failure> failure;
  bool refused = false;  // the failure comes before any rename though the run would have
                         // renamed files

  // Every file refused, in list order: the first one under StopAtFirst. Under CollectAll
  // `steps` keeps the refused files' steps too, for their names: such a plan is shown,
  // never carried out.
  std::vector<Refusal> refusals;

  // After every step succeeded: the start-number bar's new value (the number after the
  // last one used; the typed start number when nothing was renamed).
  std::optional<int> nextStart;
};

// `entriesReady`, when given, is called before `request.entries` is first read: the
// folder may be read into them meanwhile.
RenamePlan PlanRename(const RenameRequest &request, Refusals refusals = Refusals::StopAtFirst,
                      const std::function<void()> &entriesReady = {});

}  // namespace rb::rename
