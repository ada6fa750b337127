#pragma once

#include "ControlEvent.h"

#include <QPushButton>

namespace rb {

// The command button: Caption, Click (the user's click, through the window's dispatcher).
class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CommandButton(const QString &caption, QWidget *parent = nullptr);
  QString Caption() const { return text(); }
  void setCaption(const QString &caption) { setText(caption); }
 signals:
  void Click();

 private:
  ControlEvent m_click{this, [this] { emit Click(); }};
};

}  // namespace rb
