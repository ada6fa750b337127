#pragma once

#include "FrmKakudai.h"
#include "PictureCache.h"
#include "ViewScreen.h"
#include "toolkit/Failure.h"
#include "toolkit/MessageSink.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace rb::view {

// What a view command is handed of the main window's state.
struct ViewRequest {
  bool quickMode = false;  // which transfer pair comes back when view mode ends
  int indexPoint = 0;      // the list position carried between the file list and the view
  QString viewPath;        // the view list's folder as the last display took it
};

// What a view command changed of the window's state, for the handler to write there;
// written as the command goes, so a command that stops part-way (its failure set) hands
// back what it changed before the failure as well.
struct ViewResult {
  std::optional<bool> viewMode;
  std::optional<int> indexPoint;
  std::optional<QString> viewPath;
  std::optional<int> lastListCount;
  std::optional<Failure> failure;
};

// View mode: the right folder's files one picture at a time in the main window, and the
// zoom window. Each command is the work of one handler of the main window. Next, previous
// and the switch select an entry of the view list and then display it, as the display's
// own handler would (its failure reported, the command going on).
class ViewMode {
 public:
  // `readers`: the window's reader processes, for the pictures Qt cannot read.
  ViewMode(ViewScreen &screen, MessageSink &messages, QWidget *owner, readers::ReaderPool *readers = nullptr);
  ~ViewMode();

  ViewResult Switch(const ViewRequest &request);    // click of CmdViewMode
  ViewResult Display(const ViewRequest &request);   // click of File3
  ViewResult Next(const ViewRequest &request);      // click of CmdNext
  ViewResult Previous(const ViewRequest &request);  // click of CmdPrevious
  // The delete of one file into the trash, with its question: the call returns when it is
  // over. The main window gives it, as the operation belongs to the transfers.
  using TrashDelete = std::function<void(const QByteArray &fullName)>;
  ViewResult DeleteShown(const ViewRequest &request, const TrashDelete &trashDelete);  // CmdDeleatView
  ViewResult OpenZoom(const ViewRequest &request);  // double-click of Image1
  void CloseZoom();  // hidden, then unloaded; nothing happens when it is not open

  FrmKakudai *ZoomWindow() const { return m_zoom; }
  PictureCache &Pictures() { return m_pictures; }

 private:
  struct Command;
  template <class Work>
  ViewResult run(const ViewRequest &request, Work work);
  void enter(Command &c);
  void leave(Command &c);
  void display(Command &c);
  void displayNested(Command &c);
  bool refuseEmpty(Command &c);
  void step(Command &c, int direction);
  void deleteShown(Command &c, const TrashDelete &trashDelete);
  void openZoom(Command &c);
  QByteArray shownName() const;
  void readAhead(const Command &c, int shown);
  PictureRequest pictureRequest() const;

  ViewScreen &m_screen;
  MessageSink &m_messages;
  QWidget *m_owner;
  readers::ReaderPool *m_readers;
  PictureCache m_pictures;
  QPointer<FrmKakudai> m_zoom;
  int m_direction = 1;  // of the user's travel through File3: +1 next, -1 previous
};

}  // namespace rb::view
