#pragma once

#include "view/ViewScreen.h"

namespace rb {

class MainFormRenbanker;

// View mode's screen on the main window's controls.
class MainViewScreen final : public view::ViewScreen {
 public:
  explicit MainViewScreen(MainFormRenbanker &window) : w(window) {}

  FileListModel &ViewList() override;
  void SelectInFileList(int index) override;
  void RefreshLists() override;
  void ReportError(const Failure &failure) override;
  bool PictureShown() const override;
  void ShowViewCommands() override;
  void ShowViewListAndPicture() override;
  void HideFileView() override;
  void HideView() override;
  void ShowFileLists() override;
  void ShowFileCommands(bool quickMode) override;
  void SetSwitchCaption(const QString &caption) override;
  void SetCount(int count) override;
  void ShowPositionLabels() override;
  void SetPosition(int number) override;
  void ShowSizeLabel() override;
  void SetSize(const QString &sizeText) override;
  const Picture &ShownPicture() const override;
  void ShowPicture(const Picture &picture) override;
  QSize PictureArea() const override;

  // A change of the right folder, in view mode or not: what the size and position labels
  // tell is of a picture of another folder.
  void HideSizeAndPosition();

 private:
  MainFormRenbanker &w;
};

}  // namespace rb
