#pragma once

#include <QString>

class QWidget;

namespace rb {
class FileListBox;
class MessageSink;
class ProgressBar;
struct MainFormState;
}  // namespace rb

namespace rb::transfer {

// What the quick transfers read and write on the main window.
struct QuickControls {
  QWidget &mainWindow;
  MainFormState &state;
  FileListBox &File1, &File2;
  ProgressBar &ProgressBar1;
  MessageSink &messages;
};

// The two commands of quick mode: ">>" copy and ">>" move of the left list's selection
// into the right folder, one file at a time in list order, with no questions. A file of
// the same name there is replaced, and the source of a move is removed for good (not put
// into the trash). The bar below the left list counts the files done, and within a large
// file how much of it is written.
//
// The file calls run on a worker under the run guard: the window paints and can be moved
// but takes no input, and the click returns when the pass is over. Esc stops the pass:
// the copy under way leaves nothing (an old file of its name stays as it was, the source
// of a move stays), the files done before stay done, and the user is told how many.
//
// Nothing is ever torn or lost: each copy is written under a name of its own in the
// target folder, flushed, and only then takes the name (the old file stays until that
// moment); a move within one file system is a rename, and across file systems its
// source goes only once its copy is on the disk. A target that is the source itself (the
// same folder, or a link to it) is refused before any file is touched. A pass that stops
// says which file, to where, why, and how many were done.
class QuickTransfer {
 public:
  explicit QuickTransfer(const QuickControls &controls) : m_c(controls) {}

  void CmdQuiqCopy_Click();
  void CmdQuiqMove_Click();

 private:
  enum class Kind { Copy, Move };
  void pass(Kind kind);

  QuickControls m_c;
};

}  // namespace rb::transfer
