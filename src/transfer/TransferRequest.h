#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class QWidget;

namespace rb::transfer {

// A pane's file list as a command reads it.
struct ListedFiles {
  QString path;                       // the list's folder
  int count = 0;                      // the entries listed
  std::vector<QByteArray> selected;   // the selected entries' native names, in list order
  std::vector<QString> selectedText;  // and as the list shows them
};

// What the window's handler hands a transfer command, read from its controls: the list
// the command works on (the left one for copy and move, the right one for delete), the
// target folder (the right list's), and the window the command's own windows belong to.
struct TransferRequest {
  QWidget *owner = nullptr;  // the main window
  quintptr hwnd = 0;         // its handle, for the file-operation record
  ListedFiles from;
  QString to;  // copy and move
};

// What a command did, for the handler to apply to the window: the state fields it
// wrote (LastListCount, and once the list was found not empty, SourcePath and DestPath)
// and the lists to read again, the left one first.
struct TransferResult {
  std::optional<int> listCount;  // none: the command did not start (another run was under way)
  std::optional<QString> sourcePath, destPath;
  bool refreshLeft = false, refreshRight = false;
};

}  // namespace rb::transfer
