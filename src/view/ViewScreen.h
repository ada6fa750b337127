#pragma once

#include <QSize>
#include <QString>

namespace rb {
class Failure;
class FileListModel;
class Picture;
}  // namespace rb

namespace rb::view {

// What view mode shows and reads on the main window, in the groups it switches them in.
// The main window gives it its controls; view mode never names one of them.
class ViewScreen {
 public:
  virtual ~ViewScreen() = default;

  // The right folder's view list (File3), which view mode steps through.
  virtual FileListModel &ViewList() = 0;
  // The file list's (File2's) entry `index` selected, and the click that follows it (the
  // selection's size shown): how leaving view mode selects the last shown entry. An index
  // out of range fails.
  virtual void SelectInFileList(int index) = 0;
  // The left and right file lists and the view list, read again.
  virtual void RefreshLists() = 0;
  // The display's own error report, for a display that runs inside another command (the
  // switch, next, previous, the delete): the failure is shown and that command goes on.
  virtual void ReportError(const Failure &failure) = 0;

  // Whether the picture box is up: that, not ViewMode, tells which way the switch goes.
  virtual bool PictureShown() const = 0;

  // Entering: the information row and the view's buttons; then the view list and the
  // picture; then the file view's lists, labels and commands go.
  virtual void ShowViewCommands() = 0;
  virtual void ShowViewListAndPicture() = 0;
  virtual void HideFileView() = 0;
  // Leaving: every view control and label goes; the file lists and the title come back;
  // then the transfer pair of the mode and the file view's other commands.
  virtual void HideView() = 0;
  virtual void ShowFileLists() = 0;
  virtual void ShowFileCommands(bool quickMode) = 0;
  // The switch's caption: "ﾌｧｲﾙ表示" in view mode, "画像表示" outside.
  virtual void SetSwitchCaption(const QString &caption) = 0;

  // The information row: the count of entries, the labels of the position n / count, n
  // itself, the shown file's size.
  virtual void SetCount(int count) = 0;
  virtual void ShowPositionLabels() = 0;
  virtual void SetPosition(int number) = 0;
  virtual void ShowSizeLabel() = 0;
  virtual void SetSize(const QString &sizeText) = 0;

  // The picture box.
  virtual const Picture &ShownPicture() const = 0;
  virtual void ShowPicture(const Picture &picture) = 0;
  virtual QSize PictureArea() const = 0;
};

}  // namespace rb::view
