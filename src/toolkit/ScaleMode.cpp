#include "ScaleMode.h"

#include "Twips.h"

#include <QVariant>
#include <QWidget>

namespace rb {

namespace {

constexpr char PixelScale[] = "rbPixelScale";

}  // namespace

void SetScaleMode(QWidget *container, ScaleMode mode) {
  container->setProperty(PixelScale, mode == ScaleMode::Pixels);
}

ScaleMode ScaleModeOf(const QWidget *container) {
  return container && container->property(PixelScale).toBool() ? ScaleMode::Pixels : ScaleMode::Twips;
}

double UnitsPerPixel(ScaleMode mode) { return mode == ScaleMode::Pixels ? 1.0 : TwipsPerPixel; }

void MoveScaled(QWidget *control, double left, double top, double width, double height) {
  if (ScaleModeOf(control->parentWidget()) == ScaleMode::Twips) {
    control->setGeometry(TwRect(left, top, width, height));
    return;
  }
  const int l = qRound(left), t = qRound(top);
  control->setGeometry(l, t, qMax(0, qRound(left + width) - l), qMax(0, qRound(top + height) - t));
}

QRectF ScaledGeometry(const QWidget *control) {
  const double u = UnitsPerPixel(ScaleModeOf(control->parentWidget()));
  const QRect g = control->geometry();
  return QRectF(g.x() * u, g.y() * u, g.width() * u, g.height() * u);
}

void SetScaledWidth(QWidget *control, double width) {
  const QRectF g = ScaledGeometry(control);
  MoveScaled(control, g.x(), g.y(), width, g.height());
}

void SetScaledHeight(QWidget *control, double height) {
  const QRectF g = ScaledGeometry(control);
  MoveScaled(control, g.x(), g.y(), g.width(), height);
}

}  // namespace rb
