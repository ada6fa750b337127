#include "ProgramStyle.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

namespace rb {

namespace {

// "»" pointing right, or down for a vertical bar.
QIcon overflowArrow(bool down, const QColor &color) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color, 1.5));
  if (down) p.translate(16, 0), p.rotate(90);
  for (const qreal x : {4.0, 9.0}) p.drawPolyline(QPolygonF({{x, 4}, {x + 3.5, 8}, {x, 12}}));
  return QIcon(pm);
}

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                 const QWidget *widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
    const QPalette palette = option ? option->palette : widget ? widget->palette() : standardPalette();
    return overflowArrow(icon == SP_ToolBarVerticalExtensionButton, palette.color(QPalette::ButtonText));
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

// Each band is painted into an image of its own, which bounds whatever the base style
// paints (it sets clips of its own, so a clip on the painter would not), and then put
// on the screen once. The groove is opaque, so the bar comes out exactly as painted
// directly.
void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                      QPainter *painter, const QWidget *widget) const {
  // Below the line count at which Qt hands a fill to its threads.
  constexpr int Band = 64;
  const QRect r = option->rect;
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
  if (control != CC_ScrollBar || r.height() * ratio <= Band || !painter->transform().isAffine() ||
      painter->transform().type() > QTransform::TxTranslate)
    return QProxyStyle::drawComplexControl(control, option, painter, widget);
  const int bandHeight = qMax(1, int(Band / ratio));
  for (int top = r.top(); top <= r.bottom(); top += bandHeight) {
    const int height = qMin(bandHeight, r.bottom() + 1 - top);
    QImage band(QSize(r.width(), height) * ratio, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    band.fill(Qt::transparent);
    QPainter bandPainter(&band);
    bandPainter.setRenderHints(painter->renderHints());
    bandPainter.setFont(painter->font());
    bandPainter.translate(-r.left(), -top);
    QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
    bandPainter.end();
    painter->drawImage(QPoint(r.left(), top), band);
  }
}

}  // namespace rb
