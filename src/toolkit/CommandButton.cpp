#include "CommandButton.h"

namespace rb {

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { m_click.raiseByUser(); });
}

}  // namespace rb
