#include "FileListBox.h"

#include "ControlEvent.h"
#include "RowList.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace rb {

FileListBox::FileListBox(FileListModel &model, QWidget *parent) : ListBoxBase(parent), m_model(model) {
  // The model's changes ask for a repaint of the whole list, never paint at once: code
  // that selects 30,000 entries one by one costs one repaint, as Qt merges the requests.
  connect(&m_model, &FileListModel::Listed, this, [this] {
    m_pressedSelected = -1;
    rows().setRowCount(m_model.ListCount());
    update();
  });
  connect(&m_model, &FileListModel::SelectionChanged, this, qOverload<>(&QWidget::update));
  connect(&m_model, &FileListModel::CurrentMoved, this, [this] {
    if (m_model.ListIndex() >= 0) rows().scrollTo(m_model.ListIndex());
  });
  rows().setRowCount(m_model.ListCount());
}

FileListBox::~FileListBox() = default;

QRect FileListBox::ItemRect(int index) const {
  m_model.NativeName(index);  // an index out of range fails here
  return rows().rowRect(index);
}

void FileListBox::ScrollTo(int index) {
  m_model.NativeName(index);
  rows().scrollTo(index);
}

void FileListBox::paintRow(QPainter &p, int row, const QRect &rect) {
  const QByteArray native = m_model.NativeName(row);
  p.save();
  if (m_model.Selected(row)) rows().paintSelected(p, rect);
  // A name the encoding cannot show faithfully is greyed, so it does not pass for the
  // name that its replacement characters suggest.
  else if (!platform::isFaithfulName(native))
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             platform::decodeName(native));
  p.restore();
  if (row == m_model.ListIndex() && hasFocus()) rows().paintFocus(p, rect);
}

// The window hears of the user's act through its dispatcher, so a failing handler is
// shown rather than escaping into the event loop.
void FileListBox::userActed() {
  ControlEvent(this, [this] { emit Click(); }).raiseByUser();
}

// A mouse click always counts as the user's act; a key that moved nothing does not.
void FileListBox::pick(int row, Qt::KeyboardModifiers modifiers, bool byKey) {
  const bool changed =
      m_model.Pick(row, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier, byKey);
  if (!byKey || changed) userActed();
}

// A press on a selected entry may be the start of a drag, with Shift (a move) or Ctrl
// held as well: what the press does to the selection waits for the release.
void FileListBox::rowPressed(int row, Qt::KeyboardModifiers modifiers, const QPoint &at) {
  m_pressedSelected = -1;
  const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
  if (held == modifiers && m_model.Selected(row) && !m_dragTag.isEmpty()) {
    m_pressedSelected = row;
    m_pressModifiers = modifiers;
    m_pressAt = at;
    return;
  }
  pick(row, modifiers, false);
}

void FileListBox::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && m_pressedSelected >= 0) {
    const int row = std::exchange(m_pressedSelected, -1);
    if (row < m_model.ListCount()) pick(row, m_pressModifiers, false);
    return;
  }
  ListBoxBase::mouseReleaseEvent(event);
}

namespace {
const QString DragFormat = QStringLiteral("application/x-renbanker-list");
}  // namespace

QMimeData *FileListBox::SelectionData() const {
  auto *data = new QMimeData;
  QList<QUrl> urls;
  const platform::NativePath folder = platform::NativePath::fromText(m_model.Path());
  for (int i = 0; i < m_model.ListCount(); ++i)
    if (m_model.Selected(i) && m_model.IsFaithfulName(i))
      urls << QUrl::fromLocalFile(folder.joined(m_model.NativeName(i)).text());
  data->setUrls(urls);
  data->setData(
      DragFormat,
      (m_dragTag + QLatin1Char(' ') + QString::number(QCoreApplication::applicationPid())).toUtf8());
  return data;
}

bool FileListBox::IsDragFrom(const QMimeData *data, const QString &tag) {
  return data && data->data(DragFormat) ==
                     (tag + QLatin1Char(' ') + QString::number(QCoreApplication::applicationPid())).toUtf8();
}

// Dragging with the button held stretches the selection from where the press was.
void FileListBox::mouseMoveEvent(QMouseEvent *event) {
  if (!(event->buttons() & Qt::LeftButton) || m_model.ListCount() == 0) return;
  if (m_pressedSelected >= 0) {
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
      return;
    m_pressedSelected = -1;
    auto *drag = new QDrag(this);
    drag->setMimeData(SelectionData());
    // Another program may move the files away: the list is read again after the drag. A
    // drop inside the program does its own work with the selection, and reads the lists
    // again itself.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction) == Qt::MoveAction && !drag->target())
      ControlEvent(this, {}).userStep([this] { m_model.Refresh(); });
    return;
  }
  const int row = rows().rowNear(event->position().toPoint());
  if (row == m_model.ListIndex()) return;
  pick(row, m_model.mode() == FileListModel::Selection::Single ? Qt::NoModifier : Qt::ShiftModifier, true);
}

void FileListBox::keyPressEvent(QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const int row = rows().navigate(event->key(), m_model.ListIndex());
  if (row >= 0) return pick(row, mods, true);
  if (row == -1) return;
  const bool extended = m_model.mode() == FileListModel::Selection::Extended;
  if (event->key() == Qt::Key_Space && m_model.ListIndex() >= 0) {
    if (extended && (mods & Qt::ControlModifier)) {
      m_model.ToggleCurrent();
      userActed();
    } else {
      pick(m_model.ListIndex(), Qt::NoModifier, false);
    }
    return;
  }
  if (extended && event->matches(QKeySequence::SelectAll) && m_model.ListCount() > 0) {
    m_model.SelectAll();
    userActed();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace rb
