#pragma once

#include "RowList.h"

#include <QWidget>

#include <functional>

class QMimeData;

namespace rb {

// What is dragged over a list: the data as the dragging program offers it, and the
// keys held (Shift asks for a move).
struct DropOffer {
  const QMimeData *data = nullptr;
  Qt::KeyboardModifiers modifiers;
};
// Whether the list takes the offer; with `drop` the offer is being dropped.
using DropHandler = std::function<bool(const DropOffer &offer, bool drop)>;

// What the self-drawn folder and file lists share as widgets: their rows (RowList), the
// paint, resize, font, wheel and left-press handling that keeps those rows in step, and
// the focus a press brings. Each list draws its own row and says what a press on a row
// does.
class ListBoxBase : public QWidget {
  Q_OBJECT

 public:
  explicit ListBoxBase(QWidget *parent = nullptr);

  // Where drags over the list are judged and drops taken; with none, the list takes no
  // drop. One refused shows the no-drop cursor.
  void setDropHandler(DropHandler handler);

 protected:
  RowList &rows() { return m_rows; }
  const RowList &rows() const { return m_rows; }

  virtual void paintRow(QPainter &painter, int row, const QRect &rect) = 0;
  // A press of the left button on a row (the list has the focus by then).
  virtual void rowPressed(int row, Qt::KeyboardModifiers modifiers, const QPoint &at) = 0;
  // After the rows were laid out anew for a new size.
  virtual void resized() {}

  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

 private:
  RowList m_rows;
  DropHandler m_drop;
};

}  // namespace rb
