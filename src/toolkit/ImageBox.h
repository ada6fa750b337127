#pragma once

#include "ControlEvent.h"
#include "Picture.h"

#include <QFrame>

namespace rb {

// The image box: shows a picture, stretched to the box without keeping its proportions
// (Stretch on) or at its natural size, the box then taking the picture's size (off).
// Its place and size are read in the container's unit (ScaleMode.h).
class ImageBox : public QFrame {
  Q_OBJECT

 public:
  explicit ImageBox(QWidget *parent = nullptr);

  // The picture is shared, not copied: another box handed it shows the same decoding.
  const rb::Picture &Picture() const { return m_picture; }
  void setPicture(const rb::Picture &picture);

  bool Stretch() const { return m_stretch; }
  void setStretch(bool on);

  double Width() const;
  double Height() const;

  // The size in device pixels that a stretched picture is drawn at: what to decode for.
  QSize PictureArea() const;

 signals:
  void DblClick();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

 private:
  void fitToPicture();

  rb::Picture m_picture;
  bool m_stretch = false;
  QImage m_drawn;  // the picture at the size it was last drawn, so a repaint only copies
  ControlEvent m_dblClick{this, [this] { emit DblClick(); }};
};

}  // namespace rb
