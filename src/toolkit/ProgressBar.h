#pragma once

#include <QElapsedTimer>
#include <QWidget>

namespace rb {

// The progress bar: Min, Max and Value in single precision, Visible. A Max not above
// Min (or a Min not below Max) is refused with Failure::InvalidPropertyValue (380), as
// is a Value outside Min .. Max; the refused setting leaves the bar as it was.
//
// A pass that shows progress keeps the event loop waiting, so a new Value is painted at
// once, before the setter returns, but no more often than the eye can follow
// (PaintInterval); the last value is painted when the loop next runs.
class ProgressBar : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressBar(QWidget *parent = nullptr);

  float Min() const { return m_min; }
  float Max() const { return m_max; }
  float Value() const { return m_value; }
  void setMin(float value);
  void setMax(float value);
  void setValue(float value);

  // Shown, the bar is painted at once.
  void setVisible(bool visible) override;
  // Paints the bar now.
  void Refresh();
  // Paints it now if it shows another value than Value (before a long wait, so the wait
  // shows the count it was reached at).
  void PaintPending();

  // The shortest time between two paints from the setters, in milliseconds.
  static constexpr int PaintInterval = 40;

 signals:
  void valueChanged(float value);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void paintNowIfDue();

  float m_min = 0;
  float m_max = 100;
  float m_value = 0;
  float m_painted = -1;  // the value last painted
  QElapsedTimer m_sincePaint;
};

}  // namespace rb
