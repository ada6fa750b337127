#pragma once

#include "RenamePlan.h"

class QWidget;

namespace rb::platform {
class FolderHandle;
}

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
};

// The batch rename of the right-hand list: plans the run from the window, then carries
// it out a step at a time, yielding once per numbered file and showing the notice past
// number 50. Throws rb::Failure at the first failure; what is done stays done.
class BatchRename {
 public:
  explicit BatchRename(const RenameTarget &target) : m_t(target) {}

  // False when another long run was under way: then nothing is done.
  bool Run();

  // The request as the window gives it now.
  RenameRequest Request() const;

  // True while a long run is under way (its guard keeps the user's input away; a
  // nested start by code does nothing).
  static bool Running();

 private:
  bool GoOnWithTemporaryNames(const RenameRequest &request) const;
  void Execute(const RenamePlan &plan, const platform::FolderHandle &folder);
  static void checkFolder(const platform::FolderHandle &folder, size_t done);
  void Close(const RenamePlan &plan);

  RenameTarget m_t;
};

}  // namespace rb::rename
