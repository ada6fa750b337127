#pragma once

#include "RenamePlan.h"
#include "platform/FolderHandle.h"

#include <functional>

class QWidget;

namespace rb {
class MessageSink;
struct MainFormState;
class FileListBox;
class TextBox;
class ScrollBar;
}  // namespace rb

namespace rb::rename {

class HenkancyuNotice;

// What a rename run reads and writes on the main window.
struct RenameTarget {
  QWidget &mainWindow;
  MainFormState &state;
  FileListBox &list;  // File2
  const TextBox &head, &start, &digits, &tail;
  ScrollBar &startBar;  // VScrollKaishibangou
  HenkancyuNotice &notice;
  MessageSink &messages;  // the questions a run asks
  // After a recorded run was recovered instead (the temporary-names question): the lists
  // that show its folder are read again.
  std::function<void(const QString &folder)> folderChanged;
};

// A run as the window asks for it now, planned: the request, its folder held open (when
// it opened) and the plan. The preview shows it; the run carries it out.
struct PreparedRun {
  RenameRequest request;
  platform::FolderHandle folder;
  platform::FileResult opened;
  RenamePlan plan;
};

// The batch rename of the right-hand list: plans the run from the window, writes its
// journal, then carries it out a step at a time, yielding once per numbered file and
// showing the notice past number 50. Throws rb::Failure at the first failure; what is
// done stays done (and the journal knows it).
class BatchRename {
 public:
  explicit BatchRename(const RenameTarget &target) : m_t(target) {}

  // False when another long run was under way: then nothing is done.
  bool Run();

  // The request as the window gives it now.
  RenameRequest Request() const;
  // The request planned in the folder as it is now.
  PreparedRun Prepare(Refusals refusals) const;

  // True while a long run is under way (its guard keeps the user's input away; a
  // nested start by code does nothing).
  static bool Running();

 private:
  bool GoOnWithTemporaryNames(const PreparedRun &run) const;
  void Execute(const PreparedRun &run);
  void Close(const RenamePlan &plan);

  RenameTarget m_t;
};

}  // namespace rb::rename
