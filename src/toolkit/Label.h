#pragma once

#include <QColor>
#include <QLabel>

namespace rb {

// A label drawn without background; with AutoSize it is sized to its text.
class Label : public QLabel {
  Q_OBJECT
 public:
  Label(const QString &caption, QWidget *parent = nullptr);
  QString Caption() const { return text(); }
  void setCaption(const QString &caption);
  void setAutoSize(bool on);
  void setForeColor(const QColor &color);
  void fitToText();

 private:
  bool m_autoSize = false;
};

}  // namespace rb
