#include "Frame.h"

namespace rb {

Frame::Frame(QWidget *parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  // Opaque in the window's colour, as a frame laid over other controls (the view row over
  // the numbering row) must hide what lies beneath it.
  setAutoFillBackground(true);
}

}  // namespace rb
