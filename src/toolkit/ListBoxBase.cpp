#include "ListBoxBase.h"

#include <QMouseEvent>
#include <QPainter>

namespace rb {

ListBoxBase::ListBoxBase(QWidget *parent) : QWidget(parent), m_rows(this) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setBackgroundRole(QPalette::Base);
}

void ListBoxBase::paintEvent(QPaintEvent *) {
  QPainter p(this);
  m_rows.paint(p, [this](QPainter &painter, int row, const QRect &rect) { paintRow(painter, row, rect); });
}

void ListBoxBase::resizeEvent(QResizeEvent *) {
  m_rows.layout();
  resized();
}

void ListBoxBase::changeEvent(QEvent *event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_rows.layout();
  QWidget::changeEvent(event);
}

void ListBoxBase::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  const int row = m_rows.rowAt(event->position().toPoint());
  if (row >= 0) rowPressed(row, event->modifiers());
}

void ListBoxBase::wheelEvent(QWheelEvent *event) { m_rows.wheel(event); }

}  // namespace rb
