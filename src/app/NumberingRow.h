#pragma once

#include "rename/RenamePlan.h"
#include "rename/RunOrder.h"

namespace rb {

class FileListModel;
class Label;
class ScrollBar;
class TextBox;
struct MainFormState;

// The numbering row's controls: the head, start-number, digit-count and tail boxes with
// the spin bars of the two numbers.
struct NumberingControls {
  TextBox &head, &start, &digits, &tail;
  ScrollBar &startBar, &digitBar;
};

// The numbering row: its two spin bars write their number into the state record and
// their box, "RESET" and start-up set the row's defaults; and the rename run as the row
// and the right-hand list ask for it. A bar moved by code runs its Change work here, as
// the bar raises nothing itself.
class NumberingRow {
 public:
  NumberingRow(const NumberingControls &controls, MainFormState &state);

  // What the head box takes: 15 characters, and room for the date fields while 日時を名前に
  // 入れる is on ("{YYYY}-{MM}-{DD} 旅行 " alone is 19).
  static constexpr int HeadLength = 15, DateHeadLength = 64;
  // The head's room for the menu's choice. Turned off, the box never cuts what it holds:
  // it takes no more than that until RESET or the next start empty it.
  void SetHeadRoom(bool dateFields);

  void StartBarChanged();  // Change of VScrollKaishibangou: CurrentNumber and its box
  void DigitBarChanged();  // Change of VScrollKetasu: DigitCount and its box
  // After a rename run: the next start number in the bar and its box. Throws a Failure
  // saying so when it is outside the bar's range.
  void ShowNextStart(int next);
  // The row as start-up and "RESET" leave it. A bar raises Change only when it moves;
  // the boxes are written all the same.
  void SetDefaults();
  // "RESET": the defaults, the selection size hidden, both file lists read again.
  void Reset(Label &selectionSize, FileListModel &left, FileListModel &right);

  // The run the row asks for now on the files of `list` (File2) in its order, by name or
  // by the dates taken: the boxes verbatim, the state's extension, each listed file with
  // whether it is selected, and the selected files' names as the list shows them (where the
  // kind keeps each file's own extension, each with it as its end).
  rename::RenameRequest Request(const FileListModel &list, rename::NumberingOrder order) const;

 private:
  NumberingControls c;
  MainFormState &m_state;
  bool m_dateFields = false;
};

}  // namespace rb
