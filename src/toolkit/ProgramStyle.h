#pragma once

#include <QProxyStyle>

namespace rb {

// The program's style: the desktop's own, with two changes that keep the first paint
// from waiting on work it does not need:
//  - the standard icons that controls built at start ask for (the menu bar's overflow
//    arrow) are drawn in code: the stock ones are image files, and the first one read
//    sets up the icon theme and loads every image format plugin;
//  - a tall scroll bar is painted in bands of 64 lines: Qt splits a fill of 96 lines or
//    more (the groove's gradient) over its painting threads, and the first such fill
//    starts those threads and waits for them, several milliseconds for a groove 14
//    pixels wide.
// Both look exactly as the desktop's style draws them.
class ProgramStyle : public QProxyStyle {
  Q_OBJECT

 public:
  ProgramStyle() = default;

  QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                     const QWidget *widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                          const QWidget *widget = nullptr) const override;
};

}  // namespace rb
