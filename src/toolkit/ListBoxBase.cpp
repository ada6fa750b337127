#include "ListBoxBase.h"

#include <QDropEvent>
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
  const QPoint at = event->position().toPoint();
  const int row = m_rows.rowAt(at);
  if (row >= 0) rowPressed(row, event->modifiers(), at);
}

void ListBoxBase::setDropHandler(DropHandler handler) {
  m_drop = std::move(handler);
  setAcceptDrops(bool(m_drop));
}

namespace {

// A move when Shift is held and the source allows it, else a copy.
void judge(QDropEvent *event, const DropHandler &handler, bool drop) {
  const DropOffer offer{event->mimeData(), event->modifiers()};
  const Qt::DropAction action =
      (offer.modifiers & Qt::ShiftModifier) && (event->possibleActions() & Qt::MoveAction) ? Qt::MoveAction
                                                                                           : Qt::CopyAction;
  if (!handler || !(event->possibleActions() & action) || !handler(offer, drop)) return event->ignore();
  event->setDropAction(action);
  event->accept();
}

}  // namespace

void ListBoxBase::dragEnterEvent(QDragEnterEvent *event) { judge(event, m_drop, false); }
void ListBoxBase::dragMoveEvent(QDragMoveEvent *event) { judge(event, m_drop, false); }
void ListBoxBase::dropEvent(QDropEvent *event) { judge(event, m_drop, true); }

void ListBoxBase::wheelEvent(QWheelEvent *event) { m_rows.wheel(event); }

}  // namespace rb
