#pragma once

#include <QRectF>

class QWidget;

// The unit in which a container measures the controls inside it: twips (the default of
// every window and box) or pixels (the zoom window and its boxes).
namespace rb {

enum class ScaleMode { Twips, Pixels };

void SetScaleMode(QWidget *container, ScaleMode mode);
ScaleMode ScaleModeOf(const QWidget *container);

// Units of the mode per pixel: 15 for twips, 1 for pixels.
double UnitsPerPixel(ScaleMode mode);

// A control's place and size in its container's unit. Pixel places are rounded edge by
// edge, so controls laid edge to edge stay edge to edge.
void MoveScaled(QWidget *control, double left, double top, double width, double height);
QRectF ScaledGeometry(const QWidget *control);
void SetScaledWidth(QWidget *control, double width);
void SetScaledHeight(QWidget *control, double height);

}  // namespace rb
