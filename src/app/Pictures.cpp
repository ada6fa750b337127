#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace rb::Pictures {

namespace {

QPixmap canvas(int w, int h) {
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  return pm;
}

}  // namespace

// The desktop's icon of the program where it is installed, else the same icon as built
// into the program.
QIcon ProgramIcon() {
  QIcon own;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
    own.addFile(QStringLiteral(":/icons/%1/" RB_DESKTOP_ID ".png").arg(size), QSize(size, size));
  return QIcon::fromTheme(QStringLiteral(RB_DESKTOP_ID), own);
}

QIcon NewFolder() {
  QPixmap pm = canvas(24, 18);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(150, 110, 0));
  p.setBrush(QColor(255, 210, 80));
  QPainterPath folder;
  folder.moveTo(1, 4);
  folder.lineTo(8, 4);
  folder.lineTo(10, 6);
  folder.lineTo(19, 6);
  folder.lineTo(19, 17);
  folder.lineTo(1, 17);
  folder.closeSubpath();
  p.drawPath(folder);
  p.setPen(QPen(QColor(255, 0, 0), 2));
  p.drawLine(20, 1, 20, 7);
  p.drawLine(17, 4, 23, 4);
  return QIcon(pm);
}

QIcon WasteBin() {
  QPixmap pm = canvas(28, 32);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(QRectF(4, 3, 20, 4));
  p.drawRect(QRectF(11, 0.5, 6, 2.5));
  QPainterPath can;
  can.moveTo(6, 8);
  can.lineTo(22, 8);
  can.lineTo(20, 31);
  can.lineTo(8, 31);
  can.closeSubpath();
  p.drawPath(can);
  for (int x : {11, 14, 17}) p.drawLine(QPointF(x, 11), QPointF(x, 28));
  return QIcon(pm);
}

namespace {
QIcon triangle(bool up) {
  QPixmap pm = canvas(24, 24);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 160), 1));
  p.setBrush(QColor(0, 0, 255));
  QPolygonF tri;
  if (up)
    tri << QPointF(12, 3) << QPointF(22, 20) << QPointF(2, 20);
  else
    tri << QPointF(2, 4) << QPointF(22, 4) << QPointF(12, 21);
  p.drawPolygon(tri);
  return QIcon(pm);
}
}  // namespace

QIcon UpTriangle() { return triangle(true); }
QIcon DownTriangle() { return triangle(false); }

QPixmap Logo(const QSize &size, const QFont &font) {
  QPixmap pm = canvas(size.width(), size.height());
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(QColor(255, 0, 255));
  p.setFont(font);
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Renbanker"));
  return pm;
}

}  // namespace rb::Pictures
