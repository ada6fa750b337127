#pragma once

#include "RowList.h"

#include <QWidget>

namespace rb {

// What the self-drawn folder and file lists share as widgets: their rows (RowList), the
// paint, resize, font, wheel and left-press handling that keeps those rows in step, and
// the focus a press brings. Each list draws its own row and says what a press on a row
// does.
class ListBoxBase : public QWidget {
  Q_OBJECT

 public:
  explicit ListBoxBase(QWidget *parent = nullptr);

 protected:
  RowList &rows() { return m_rows; }
  const RowList &rows() const { return m_rows; }

  virtual void paintRow(QPainter &painter, int row, const QRect &rect) = 0;
  // A press of the left button on a row (the list has the focus by then).
  virtual void rowPressed(int row, Qt::KeyboardModifiers modifiers) = 0;
  // After the rows were laid out anew for a new size.
  virtual void resized() {}

  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  RowList m_rows;
};

}  // namespace rb
