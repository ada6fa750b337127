#include "DirListBox.h"

#include "ControlEvent.h"
#include "Failure.h"
#include "RowList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace rb {

namespace {

void drawFolder(QPainter &p, const QRect &box, bool open) {
  const QColor line(138, 102, 24), back(224, 178, 64), front(250, 214, 110);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(line, 1));
  const QRectF body(box.left() + 0.5, box.center().y() - 4.5, 13, 10);
  QPainterPath shape;
  shape.moveTo(body.left(), body.bottom());
  shape.lineTo(body.left(), body.top() - 2);
  shape.lineTo(body.left() + 5, body.top() - 2);
  shape.lineTo(body.left() + 6.5, body.top());
  shape.lineTo(body.right(), body.top());
  shape.lineTo(body.right(), body.bottom());
  shape.closeSubpath();
  p.setBrush(open ? back : front);
  p.drawPath(shape);
  if (open) {
    QPolygonF flap;
    flap << QPointF(body.left() + 2.5, body.top() + 3) << QPointF(body.right() + 2, body.top() + 3)
         << QPointF(body.right(), body.bottom()) << QPointF(body.left(), body.bottom());
    p.setBrush(front);
    p.drawPolygon(flap);
  }
  p.restore();
}

}  // namespace

DirListBox::DirListBox(FolderTreeModel &model, QWidget *parent) : ListBoxBase(parent), m_model(model) {
  connect(&m_model, &FolderTreeModel::Listed, this, [this] {
    rows().setRowCount(m_model.ListCount());
    showFolder();
    update();
  });
  connect(&m_model, &FolderTreeModel::HighlightMoved, this, [this] {
    rows().scrollTo(m_model.ListIndex());
    update();
  });
  rows().setRowCount(m_model.ListCount());
}

DirListBox::~DirListBox() = default;

QRect DirListBox::ItemRect(int index) const {
  m_model.EntryAt(index);  // an index out of range fails here
  return rows().rowRect(index);
}

void DirListBox::setDispatcher(Dispatcher *dispatcher) { m_dispatcher = dispatcher; }

// Where the list overflows, the folder's parent heads it, so its subfolders show.
void DirListBox::showFolder() {
  rows().setTopRow(m_model.FolderIndex() - 1);
  if (m_model.ListIndex() >= 0) rows().scrollTo(m_model.ListIndex());
}

void DirListBox::open(int row) {
  const FolderTreeModel::Entry e = m_model.EntryAt(row);
  ControlEvent opening(this, {});
  opening.setDispatcher(m_dispatcher);
  opening.userStep([this, &e] {
    if (!e.faithful)
      throw Failure(
          Failure::BadFileName,
          QStringLiteral("フォルダー「%1」は名前の文字コードが正しくないため開けません").arg(e.path));
    if (m_model.setPath(e.path)) emit Change();
  });
}

void DirListBox::paintRow(QPainter &p, int row, const QRect &rect) {
  const FolderTreeModel::Entry &e = m_model.EntryAt(row);
  const bool highlighted = row == m_model.ListIndex();
  p.save();
  if (highlighted)
    rows().paintSelected(p, rect);
  else if (!e.faithful)
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  const int indent = qMax(8, rows().rowHeight() * 2 / 3);
  const int x = rect.left() + 3 + e.level * indent;
  drawFolder(p, QRect(x, rect.top(), 16, rect.height()), e.open);
  p.drawText(QRect(x + 19, rect.top(), qMax(0, rect.right() - x - 19), rect.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, e.text);
  p.restore();
  if (highlighted && hasFocus()) rows().paintFocus(p, rect);
}

void DirListBox::rowPressed(int row, Qt::KeyboardModifiers, const QPoint &) { m_model.setHighlight(row); }

void DirListBox::resized() { showFolder(); }

void DirListBox::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  const int row = rows().rowAt(event->position().toPoint());
  if (row >= 0) open(row);
}

void DirListBox::keyPressEvent(QKeyEvent *event) {
  const int row = rows().navigate(event->key(), m_model.ListIndex());
  if (row >= 0) return m_model.setHighlight(row);
  if (row == -1) return;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_model.ListIndex() >= 0)
    return open(m_model.ListIndex());
  QWidget::keyPressEvent(event);
}

}  // namespace rb
