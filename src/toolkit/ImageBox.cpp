#include "ImageBox.h"

#include "ScaleMode.h"

#include <QMouseEvent>
#include <QPainter>

namespace rb {

ImageBox::ImageBox(QWidget *parent) : QFrame(parent) {}

void ImageBox::setPicture(const rb::Picture &picture) {
  m_picture = picture;
  m_drawn = QImage();
  fitToPicture();
  update();
}

void ImageBox::setStretch(bool on) {
  m_stretch = on;
  m_drawn = QImage();
  fitToPicture();
  update();
}

void ImageBox::fitToPicture() {
  if (m_stretch || m_picture.isNull()) return;
  const int frame = 2 * frameWidth();
  resize(m_picture.Size() + QSize(frame, frame));
}

double ImageBox::Width() const { return ScaledGeometry(this).width(); }
double ImageBox::Height() const { return ScaledGeometry(this).height(); }

QSize ImageBox::PictureArea() const { return (QSizeF(contentsRect().size()) * devicePixelRatioF()).toSize(); }

void ImageBox::paintEvent(QPaintEvent *event) {
  QFrame::paintEvent(event);
  if (m_picture.isNull()) return;
  const QRect area = contentsRect();
  const QSize size = m_stretch ? PictureArea() : m_picture.Size() * devicePixelRatioF();
  if (m_drawn.size() != size) {
    m_drawn = m_picture.ScaledTo(size);
    m_drawn.setDevicePixelRatio(devicePixelRatioF());
  }
  QPainter p(this);
  p.setClipRect(area);
  p.drawImage(area.topLeft(), m_drawn);
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) m_dblClick.raiseByUser();
}

}  // namespace rb
