#include "MainViewScreen.h"

#include "MainFormRenbanker.h"

namespace rb {

namespace {

void setShown(std::initializer_list<QWidget *> controls, bool shown) {
  for (QWidget *c : controls) c->setVisible(shown);
}

}  // namespace

FileListModel &MainViewScreen::ViewList() { return w.Files3; }

// The entry selected, then File2's click, as if the user had clicked it.
void MainViewScreen::SelectInFileList(int index) {
  if (w.Files2.ListCount() == 0) return;
  w.Files2.setSelected(index, true);
  w.File2_Click();
}

void MainViewScreen::RefreshLists() {
  w.Files1.Refresh();
  w.Files2.Refresh();
  w.Files3.Refresh();
}

void MainViewScreen::ReportError(const Failure &failure) { w.dispatcher().ErrorReport(failure); }

bool MainViewScreen::PictureShown() const { return !w.Image1->isHidden(); }

void MainViewScreen::ShowViewCommands() {
  setShown({w.FrameView, w.CmdNext, w.CmdPrevious, w.CmdDeleatView}, true);
}

void MainViewScreen::ShowViewListAndPicture() {
  w.File3->show();
  w.Image1->show();
}

void MainViewScreen::HideFileView() {
  setShown({w.LblCopy, w.LblIdou, w.Label7, w.Label8, w.LabelFileSize2, w.File1, w.File2, w.CmdCopy,
            w.CmdMove, w.CmdAllFile, w.CmdRename, w.CmdDeleat, w.CmdQuiqCopy, w.CmdQuiqMove},
           false);
}

void MainViewScreen::HideView() {
  setShown({w.Image1, w.CmdNext, w.CmdPrevious, w.CmdDeleatView, w.File3, w.FrameView, w.LabelFileSize,
            w.LblFileSousu, w.LblNaname, w.LblFileCount},
           false);
}

void MainViewScreen::HideSizeAndPosition() {
  setShown({w.LabelFileSize, w.LblNaname, w.LblFileSousu, w.LblFileCount}, false);
}

void MainViewScreen::ShowFileLists() { setShown({w.File2, w.File1, w.Label7, w.Label8}, true); }

void MainViewScreen::ShowFileCommands(bool quickMode) {
  if (quickMode)
    setShown({w.CmdQuiqCopy, w.CmdQuiqMove}, true);
  else
    setShown({w.CmdCopy, w.CmdMove}, true);
  setShown({w.LblCopy, w.LblIdou, w.CmdDeleat, w.CmdAllFile, w.CmdRename}, true);
}

void MainViewScreen::SetSwitchCaption(const QString &caption) { w.CmdViewMode->setCaption(caption); }

void MainViewScreen::SetCount(int count) { w.LblFileSousu->setCaption(QString::number(count)); }

void MainViewScreen::ShowPositionLabels() { setShown({w.LblNaname, w.LblFileSousu, w.LblFileCount}, true); }

void MainViewScreen::SetPosition(int number) { w.LblFileCount->setCaption(QString::number(number)); }

void MainViewScreen::ShowSizeLabel() { w.LabelFileSize->show(); }

void MainViewScreen::SetSize(const QString &sizeText) { w.LabelFileSize->setCaption(sizeText); }

const Picture &MainViewScreen::ShownPicture() const { return w.Image1->Picture(); }

void MainViewScreen::ShowPicture(const Picture &picture) { w.Image1->setPicture(picture); }

QSize MainViewScreen::PictureArea() const { return w.Image1->PictureArea(); }

}  // namespace rb
