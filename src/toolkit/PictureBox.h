#pragma once

#include "Picture.h"
#include "ScaleMode.h"

#include <QFrame>

namespace rb {

// The picture box: a container with a scale of its own and a persistent canvas. What
// PaintPicture paints stays on the canvas (auto-redraw), so the box repaints itself when
// uncovered or moved without painting the picture again. Controls placed in Inside()
// are measured in the box's scale, from the inner top-left corner, and clipped to the
// inner area.
class PictureBox : public QFrame {
  Q_OBJECT

 public:
  enum class Border { None, FixedSingle };

  explicit PictureBox(QWidget *parent = nullptr);
  ~PictureBox() override;

  void setBorderStyle(Border border);
  void setScaleMode(ScaleMode mode);
  ScaleMode scaleMode() const { return m_scale; }
  void setBackColor(const QColor &color);

  // The inner area (inside the border) in the box's own unit.
  double ScaleWidth() const;
  double ScaleHeight() const;

  // Place and size in the container's unit.
  double Left() const { return ScaledGeometry(this).x(); }
  double Top() const { return ScaledGeometry(this).y(); }
  double Width() const { return ScaledGeometry(this).width(); }
  double Height() const { return ScaledGeometry(this).height(); }
  void Move(double left, double top, double width, double height) {
    MoveScaled(this, left, top, width, height);
  }
  void setLeft(double left);
  void setTop(double top);
  void setWidth(double width) { SetScaledWidth(this, width); }
  void setHeight(double height) { SetScaledHeight(this, height); }

  // Paints the picture scaled into the rectangle, in the box's own unit.
  void PaintPicture(const rb::Picture &picture, double x, double y, double width, double height);

  QWidget *Inside() const;
  // What the canvas holds, in device pixels (the background where nothing is painted).
  QImage Canvas() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  class Area;
  // The inner area, kept at the box's contents rectangle: a hidden box is told of its
  // resizes only when shown, and its scale and canvas are needed before that.
  Area *area() const;
  Area *m_area;
  ScaleMode m_scale = ScaleMode::Twips;
};

}  // namespace rb
