#pragma once

#include <QLineEdit>

namespace rb {

// The text box: Text, and the typing limit (setMaxLength).
class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(QWidget *parent = nullptr);
  QString Text() const { return text(); }
  void setText(const QString &t) { QLineEdit::setText(t); }
};

}  // namespace rb
