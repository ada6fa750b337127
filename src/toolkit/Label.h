#pragma once

#include <QColor>
#include <QLabel>

namespace rb {

// A label drawn without background; with AutoSize it is sized to its text. A label that
// is hidden takes its size when it is shown, and an empty auto-sized one with its first
// text, so a face that only they use is not loaded before it is needed.
class Label : public QLabel {
  Q_OBJECT
 public:
  Label(const QString &caption, QWidget *parent = nullptr);
  QString Caption() const { return text(); }
  void setCaption(const QString &caption);
  void setAutoSize(bool on);
  void setForeColor(const QColor &color);
  void fitToText();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  bool m_autoSize = false;
  bool m_fitPending = false;
};

}  // namespace rb
