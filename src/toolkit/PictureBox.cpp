#include "PictureBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace rb {

// The inner area: holds the canvas and the controls placed in the box.
class PictureBox::Area : public QWidget {
 public:
  explicit Area(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  QColor background() const { return palette().color(QPalette::Window); }
  QSize deviceSize() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

  // The canvas at the area's size; a canvas made for another size keeps what it holds
  // at its top-left corner. Made only when something is painted.
  QImage &canvas() {
    const QSize want = deviceSize();
    if (m_canvas.size() != want) {
      QImage grown(want, QImage::Format_RGB32);
      grown.fill(background());
      if (!m_canvas.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_canvas);
      }
      m_canvas = std::move(grown);
    }
    return m_canvas;
  }

  void replaceCanvas(QImage image) {
    m_canvas = std::move(image);
    update();
  }
  void clear() {
    m_canvas = QImage();
    update();
  }
  QImage snapshot() {
    if (m_canvas.isNull()) {
      QImage empty(deviceSize(), QImage::Format_RGB32);
      empty.fill(background());
      return empty;
    }
    return canvas();
  }

 protected:
  void paintEvent(QPaintEvent *event) override {
    QPainter p(this);
    const QRect r = event->rect();
    if (m_canvas.isNull()) return p.fillRect(r, background());
    const qreal ratio = devicePixelRatioF();
    const QImage &c = canvas();
    const QRect source = QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect();
    p.drawImage(QRectF(r), c, QRectF(source));
  }

 private:
  QImage m_canvas;
};

PictureBox::PictureBox(QWidget *parent) : QFrame(parent), m_area(new Area(this)) {
  setBorderStyle(Border::FixedSingle);
  setBackColor(palette().color(QPalette::Button));
}

PictureBox::~PictureBox() = default;

void PictureBox::setBorderStyle(Border border) {
  if (border == Border::None) {
    setFrameStyle(QFrame::NoFrame);
  } else {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
  }
  area();
}

void PictureBox::setScaleMode(ScaleMode mode) {
  m_scale = mode;
  SetScaleMode(this, mode);
  SetScaleMode(m_area, mode);
}

void PictureBox::setBackColor(const QColor &color) {
  QPalette p = m_area->palette();
  p.setColor(QPalette::Window, color);
  m_area->setPalette(p);
  m_area->clear();
}

PictureBox::Area *PictureBox::area() const {
  if (m_area->geometry() != contentsRect()) m_area->setGeometry(contentsRect());
  return m_area;
}

double PictureBox::ScaleWidth() const { return area()->width() * UnitsPerPixel(m_scale); }
double PictureBox::ScaleHeight() const { return area()->height() * UnitsPerPixel(m_scale); }

void PictureBox::setLeft(double left) {
  const QRectF g = ScaledGeometry(this);
  MoveScaled(this, left, g.y(), g.width(), g.height());
}

void PictureBox::setTop(double top) {
  const QRectF g = ScaledGeometry(this);
  MoveScaled(this, g.x(), top, g.width(), g.height());
}

void PictureBox::PaintPicture(const rb::Picture &picture, double x, double y, double width, double height) {
  if (picture.isNull()) return;
  Area *inner = area();
  const double perPixel = inner->devicePixelRatioF() / UnitsPerPixel(m_scale);
  const QRect target = QRectF(x * perPixel, y * perPixel, width * perPixel, height * perPixel).toRect();
  const QImage drawn = picture.ScaledTo(target.size());
  // An opaque picture over the whole canvas becomes the canvas: a large picture at its
  // natural size is then held once, not twice.
  if (target == QRect(QPoint(0, 0), inner->deviceSize()) && !drawn.hasAlphaChannel() &&
      drawn.format() == QImage::Format_RGB32) {
    inner->replaceCanvas(drawn);
    return;
  }
  QPainter p(&inner->canvas());
  p.drawImage(target.topLeft(), drawn);
  p.end();
  inner->update();
}

QWidget *PictureBox::Inside() const { return m_area; }

QImage PictureBox::Canvas() const { return area()->snapshot(); }

void PictureBox::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  area();
}

}  // namespace rb
