#pragma once

#include "ControlEvent.h"

#include <QWidget>

class QScrollBar;

namespace rb {

// A scroll bar with Min at the top (or left) end and Max at the other; Min may exceed
// Max (the numbering spin bars run 30000 at the top down to 1). Change tells the window
// that the user stepped the bar; a Value set by code raises nothing (the code calls what
// must follow when setValue says the value changed). A Value out of range fails with
// Failure::InvalidPropertyValue (380).
class ScrollBar : public QWidget {
  Q_OBJECT

 public:
  explicit ScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

  int Min() const { return m_min; }
  int Max() const { return m_max; }
  int Value() const { return m_value; }
  int SmallChange() const { return m_small; }
  int LargeChange() const { return m_large; }

  void setMin(int value);
  void setMax(int value);
  // True when the value changed.
  bool setValue(int value);
  void setSmallChange(int value);
  void setLargeChange(int value);

  QScrollBar *bar() const { return m_bar; }

 signals:
  void Change();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void syncBar();
  int toBar(int value) const;
  int fromBar(int barValue) const;

  QScrollBar *m_bar;
  int m_min = 0;
  int m_max = 32767;
  int m_value = 0;
  int m_small = 1;
  int m_large = 1;
  ControlEvent m_change{this, [this] { emit Change(); }};
};

}  // namespace rb
