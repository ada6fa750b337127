#pragma once

#include "FrmKakudai.h"
#include "PictureCache.h"
#include "ViewScreen.h"
#include "toolkit/MainFormState.h"
#include "toolkit/MessageSink.h"

#include <QPointer>

#include <functional>

namespace rb::view {

// View mode: the right folder's files one picture at a time in the main window, and the
// zoom window. Each command is the work of one handler of the main window, which runs it
// under its error trap (or none, as each says). Next, previous and the switch never draw:
// they set File3.ListIndex, and the nested click of File3 runs Display.
class ViewMode {
 public:
  ViewMode(ViewScreen &screen, MainFormState &state, MessageSink &messages, QWidget *owner);
  ~ViewMode();

  void Switch();    // click of CmdViewMode
  void Display();   // click of File3
  void Next();      // click of CmdNext
  void Previous();  // click of CmdPrevious
  // The shell's delete of one file into the trash, with its question: the record of the
  // file operation filled as for a delete, the call returning when it is over. The main
  // window gives it, as the operation belongs to the transfers.
  using ShellDelete = std::function<void(const QByteArray &fullName)>;
  void DeleteShown(const ShellDelete &shellDelete);  // click of CmdDeleatView
  void OpenZoom();                                   // double-click of Image1
  void CloseZoom();  // hidden, then unloaded; nothing happens when it is not open

  FrmKakudai *ZoomWindow() const { return m_zoom; }
  PictureCache &Pictures() { return m_pictures; }

 private:
  void enter();
  void leave();
  bool refuseEmpty();
  void step(int direction);
  QByteArray shownName() const;
  void readAhead(int shown);

  ViewScreen &m_screen;
  MainFormState &m_state;
  MessageSink &m_messages;
  QWidget *m_owner;
  PictureCache m_pictures;
  QPointer<FrmKakudai> m_zoom;
  int m_direction = 1;  // of the user's travel through File3: +1 next, -1 previous
};

}  // namespace rb::view
