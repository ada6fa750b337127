#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QScrollBar;
class QWheelEvent;
class QWidget;

namespace rb {

// What the self-drawn folder and file lists share: rows of one height inside a sunken
// frame, a vertical scroll bar when they do not fit, the keys that move through them.
// Only the visible rows are ever drawn, so a list of 100,000 names costs no more to
// show than one of twenty. The host widget forwards its resize, wheel and paint events.
class RowList {
 public:
  explicit RowList(QWidget *host);

  void setRowCount(int count);
  int rowCount() const { return m_count; }
  int rowHeight() const;
  int topRow() const;
  int pageRows() const;  // rows that fit wholly

  QRect rowRect(int row) const;          // in the host's coordinates
  int rowAt(const QPoint &pos) const;    // -1 below the last row or outside
  int rowNear(const QPoint &pos) const;  // the row at that height, clamped: for drags
  void scrollTo(int row);                // the least scrolling that shows the row
  void setTopRow(int row);               // as far as the rows reach
  void layout();                         // after a resize or a font change

  // Where Up, Down, PageUp, PageDown, Home or End lead from `current` (-1: none yet).
  // NoKey when the key is none of them, -1 when the list is empty.
  static constexpr int NoKey = -2;
  int navigate(int key, int current) const;

  void wheel(QWheelEvent *event);

  // Background, the visible rows through paintRow (clipped to the rows' area), frame.
  void paint(QPainter &painter,
             const std::function<void(QPainter &, int row, const QRect &)> &paintRow) const;
  void paintSelected(QPainter &painter, const QRect &rect) const;
  void paintFocus(QPainter &painter, const QRect &rect) const;

 private:
  QRect inner() const;     // inside the frame
  QRect rowsArea() const;  // inside the frame, left of the scroll bar

  QWidget *m_host;
  QScrollBar *m_bar;
  // The row height of the font it was worked out for: every row's place needs it.
  mutable QFont m_heightFont;
  mutable int m_rowHeight = 0;
  int m_count = 0;
  int m_wheelRest = 0;
};

}  // namespace rb
