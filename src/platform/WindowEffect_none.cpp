#include "WindowEffect.h"

namespace rb::platform {

// No caption animation on this desktop: the window simply appears and goes.
void animateWindowRects(quintptr, const QRect &, const QRect &) {}

}  // namespace rb::platform
