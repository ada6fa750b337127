#pragma once

#include "toolkit/Failure.h"

#include <QString>

#include <optional>

class QWidget;

namespace rb {
class MessageSink;
}  // namespace rb

namespace rb::transfer {

// What the window's handler hands the new-folder command: the right list's folder, and
// the window its dialog and messages stand over.
struct NewFolderRequest {
  QString folder;
  QWidget *owner = nullptr;
};

// What the command did, for the handler to write into the window: DestPath once the
// command took the folder, whether the right folder list and file list are to be read
// again, the folder made, and what stopped the command (a failure other than a name
// already taken, naming the folder and the cause; the lists are then not read again).
struct NewFolderResult {
  std::optional<QString> destPath;
  bool refreshRight = false;
  QString made;
  std::optional<Failure> failure;
};

// The new-folder button beside the right pane: asks for a name in FrmFolder (through the
// message seam), makes that folder in the right list's folder, and says to read the right
// folder and file lists again.
class NewFolder {
 public:
  explicit NewFolder(MessageSink &messages) : m_messages(messages) {}

  NewFolderResult Run(const NewFolderRequest &request);

  // Why a typed name cannot be a folder's name in any folder ("" when it can): a name
  // with "/" or NUL would make a folder elsewhere or under another name, "." and ".."
  // name folders that exist already.
  static QString NameFault(const QString &name);

 private:
  MessageSink &m_messages;
};

}  // namespace rb::transfer
