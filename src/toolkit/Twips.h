#pragma once

#include <QRect>
#include <QtMath>

// The window layouts are given in twips: 15 twips to a logical pixel.
namespace rb {

constexpr double TwipsPerPixel = 15.0;

inline int Px(double twips) { return qRound(twips / TwipsPerPixel); }
inline double Tw(int pixels) { return pixels * TwipsPerPixel; }
inline QRect TwRect(double left, double top, double width, double height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace rb
