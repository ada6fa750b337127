#pragma once

#include "OperationResult.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace rb::transfer {

// A pane's file list as a command reads it.
struct ListedFiles {
  QString path;                      // the list's folder
  int count = 0;                     // the entries listed
  std::vector<QByteArray> selected;  // the selected entries' native names, in list order
};

// What the window's handler hands a transfer command, read from its controls: the list
// the command works on (the left one for copy and move, the right one for delete) and
// the target folder (the right list's).
struct TransferRequest {
  ListedFiles from;
  QString to;  // copy and move
};

// What a command did, for the handler to apply to the window: the state fields it
// wrote (LastListCount, and once the list was found not empty, SourcePath and DestPath),
// the lists to read again (the left one first), and what its operation did, with what
// is to be told once the lists are read again. Nothing is set when the command did not
// start (another run was under way).
struct TransferResult {
  std::optional<int> listCount;
  std::optional<QString> sourcePath, destPath;
  bool refreshLeft = false, refreshRight = false;
  OperationResult operation;
};

}  // namespace rb::transfer
