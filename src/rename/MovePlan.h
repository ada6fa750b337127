#pragma once

#include "RenameStep.h"
#include "platform/FolderHandle.h"

#include <QByteArray>

#include <vector>

// The moves of a recorded run, for its undo and its recovery: planned by the same rules
// as the run itself, before any file is touched.
namespace rb::rename {

// One file of such a run: where it is, where it goes, in native bytes.
struct FileMove {
  QByteArray from, to;
  QByteArray temporary;  // where it steps aside while another file of the run takes its
                         // name; empty: it has no such name
};

struct MoveRequest {
  std::vector<FileMove> moves;
  std::vector<platform::NamedEntry> entries;  // the folder's entries now, the moving files among them
  platform::NameRules rules;
};

// The steps, in order: first to their temporary names the files whose names another file
// of the run is to take (where names cross), then every file to its new name. Files that
// cannot be moved without replacing anything or stopping part-way are left where they
// are, and so are those whose new name one of them keeps.
struct MovePlan {
  std::vector<RenameStep> steps;  // listIndex: the move's index; those past the 50th file
                                  // show the notice
  std::vector<Refusal> skipped;   // listIndex: the move's index
};

MovePlan PlanMoves(const MoveRequest &request);

}  // namespace rb::rename
