#pragma once

#include <QFrame>

namespace rb {

// A frame holding controls, drawn as an etched box without a title.
class Frame : public QFrame {
  Q_OBJECT
 public:
  explicit Frame(QWidget *parent = nullptr);
};

}  // namespace rb
