#include "TextBox.h"

namespace rb {

TextBox::TextBox(QWidget *parent) : QLineEdit(parent) {}

}  // namespace rb
