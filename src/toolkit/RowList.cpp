#include "RowList.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <QWidget>

namespace rb {

RowList::RowList(QWidget *host) : m_host(host), m_bar(new QScrollBar(Qt::Vertical, host)) {
  m_bar->setFocusPolicy(Qt::NoFocus);
  m_bar->hide();
  QObject::connect(m_bar, &QScrollBar::valueChanged, host, [host] { host->update(); });
}

int RowList::rowHeight() const {
  const QFont &font = m_host->font();
  if (m_rowHeight == 0 || !(font == m_heightFont)) {
    m_heightFont = font;
    m_rowHeight = qMax(QFontMetrics(font).height(), 12) + 2;
  }
  return m_rowHeight;
}

int RowList::topRow() const { return m_bar->value(); }

int RowList::pageRows() const { return qMax(1, rowsArea().height() / rowHeight()); }

QRect RowList::inner() const {
  const int f = m_host->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_host);
  return m_host->rect().adjusted(f, f, -f, -f);
}

QRect RowList::rowsArea() const {
  QRect r = inner();
  if (!m_bar->isHidden()) r.setRight(m_bar->geometry().left() - 1);
  return r;
}

void RowList::layout() {
  const QRect in = inner();
  const int page = qMax(1, in.height() / rowHeight());
  const bool needBar = m_count > page;
  if (needBar) {
    const int w = m_host->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_bar);
    m_bar->setGeometry(in.right() - w + 1, in.top(), w, in.height());
  }
  m_bar->setVisible(needBar);
  m_bar->setRange(0, qMax(0, m_count - page));
  m_bar->setPageStep(page);
  m_bar->setSingleStep(1);
  m_host->update();
}

void RowList::setRowCount(int count) {
  m_count = count;
  m_bar->setValue(0);
  layout();
}

QRect RowList::rowRect(int row) const {
  const QRect area = rowsArea();
  return QRect(area.left(), area.top() + (row - topRow()) * rowHeight(), area.width(), rowHeight());
}

int RowList::rowAt(const QPoint &pos) const {
  const QRect area = rowsArea();
  if (!area.contains(pos)) return -1;
  const int row = topRow() + (pos.y() - area.top()) / rowHeight();
  return row < m_count ? row : -1;
}

int RowList::rowNear(const QPoint &pos) const {
  const int dy = pos.y() - rowsArea().top();
  const int row = topRow() + (dy < 0 ? -1 : dy / rowHeight());
  return qBound(0, row, m_count - 1);
}

void RowList::scrollTo(int row) {
  if (row < 0 || row >= m_count) return;
  const int top = topRow(), page = pageRows();
  if (row < top)
    m_bar->setValue(row);
  else if (row >= top + page)
    m_bar->setValue(row - page + 1);
}

void RowList::setTopRow(int row) { m_bar->setValue(row); }

int RowList::navigate(int key, int current) const {
  const int last = m_count - 1, page = qMax(1, pageRows() - 1);
  int to;
  switch (key) {
    case Qt::Key_Up:
      to = current - 1;
      break;
    case Qt::Key_Down:
      to = current + 1;
      break;
    case Qt::Key_PageUp:
      to = current - page;
      break;
    case Qt::Key_PageDown:
      to = current + page;
      break;
    case Qt::Key_Home:
      to = 0;
      break;
    case Qt::Key_End:
      to = last;
      break;
    default:
      return NoKey;
  }
  if (m_count == 0) return -1;
  if (current < 0) return key == Qt::Key_End ? last : 0;
  return qBound(0, to, last);
}

void RowList::wheel(QWheelEvent *event) {
  m_wheelRest += event->angleDelta().y();
  const int steps = m_wheelRest / 120;
  m_wheelRest -= steps * 120;
  if (steps) m_bar->setValue(m_bar->value() - steps * QApplication::wheelScrollLines());
  event->accept();
}

void RowList::paint(QPainter &painter,
                    const std::function<void(QPainter &, int row, const QRect &)> &paintRow) const {
  const QPalette &pal = m_host->palette();
  painter.fillRect(inner(), pal.brush(QPalette::Base));
  painter.save();
  const QRect area = rowsArea();
  painter.setClipRect(area);
  painter.setPen(pal.color(QPalette::Text));
  const int h = rowHeight();
  const int end = qMin(m_count, topRow() + area.height() / h + 1);
  for (int row = topRow(); row < end; ++row) paintRow(painter, row, rowRect(row));
  painter.restore();

  QStyleOptionFrame frame;
  frame.initFrom(m_host);
  frame.rect = m_host->rect();
  frame.lineWidth = m_host->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_host);
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  m_host->style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, m_host);
}

void RowList::paintSelected(QPainter &painter, const QRect &rect) const {
  const QPalette &pal = m_host->palette();
  painter.fillRect(rect, pal.brush(QPalette::Highlight));
  painter.setPen(pal.color(QPalette::HighlightedText));
}

void RowList::paintFocus(QPainter &painter, const QRect &rect) const {
  QStyleOptionFocusRect focus;
  focus.initFrom(m_host);
  focus.rect = rect;
  focus.state |= QStyle::State_KeyboardFocusChange;
  focus.backgroundColor = m_host->palette().color(QPalette::Base);
  m_host->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, m_host);
}

}  // namespace rb
