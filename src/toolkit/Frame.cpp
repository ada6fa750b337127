#include "Frame.h"

namespace rb {

Frame::Frame(QWidget *parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
}

}  // namespace rb
