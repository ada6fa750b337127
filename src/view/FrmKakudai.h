#pragma once

#include "toolkit/CommandButton.h"
#include "toolkit/Dispatcher.h"
#include "toolkit/ImageBox.h"
#include "toolkit/PictureBox.h"
#include "toolkit/ScrollBar.h"

#include <QWidget>

namespace rb::view {

// The zoom window: the shown picture at its natural size in screen pixels, inside a
// viewport of 510 × 500 pixels with two scroll bars, toggled between natural size and
// 45 %. The picture is scaled and painted once per opening or toggle onto the canvas
// Picture2; scrolling only moves the canvas inside the viewport Picture1, which clips it.
//
// It is unloaded by whoever holds it: its close button and close box ask for that with
// Unload().
class FrmKakudai : public QWidget {
  Q_OBJECT

 public:
  explicit FrmKakudai(MessageSink &messages);

  void Form_Load();
  // Fits both bars to the sizes of canvas and viewport. Fails with the overflow failure
  // when a bar's range would pass 32767.
  void SetScroll();
  // The opening's steps on this window: the picture at its natural size, the caption
  // "縮小", the bars fitted (their values kept). Fails as SetScroll does. The file's
  // name is for the failures' descriptions.
  void ShowPicture(const Picture &picture, const QString &fileName);

  PictureBox *Picture1;    // the viewport
  PictureBox *Picture2;    // the canvas, inside the viewport
  ImageBox *ImageKakudai;  // holds the picture; never shown
  ScrollBar *VScroll1, *HScroll1;
  CommandButton *CmdZoom, *CmdClose;

  void CmdZoom_Click();
  void CmdClose_Click();
  void HScroll1_Change();
  void VScroll1_Change();

 signals:
  void Unload();

 protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void setCanvasSize(double width, double height);

  Dispatcher m_dispatch;
  QString m_fileName;
  bool m_shrunk = false;  // the canvas shows the picture shrunk, not at its own size
  bool m_sizedWithFrame = false;
};

}  // namespace rb::view
