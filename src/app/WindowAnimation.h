#pragma once

class QWidget;

namespace rb {

struct MainFormState;

// The main window's caption animations (looks only), with their rectangles kept in the
// state record.
// Opening: from the window's screen rectangle turned inside out (its edges exchanged) to
// the rectangle itself, before the window is shown.
void AnimateOpening(QWidget &window, MainFormState &state);
// Closing: from the window's screen rectangle to the screen's top left corner.
void AnimateClosing(QWidget &window, MainFormState &state);

}  // namespace rb
