#include "FileListBox.h"

#include "ControlEvent.h"
#include "Failure.h"
#include "FolderFailure.h"
#include "FolderSnapshot.h"
#include "FolderText.h"
#include "NaturalOrder.h"
#include "RowList.h"
#include "WildcardPattern.h"
#include "platform/FileSystem.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace rb {

struct FileListBox::Impl {
  Impl(FileListBox *q, SelectionMode mode)
      : q(q), mode(mode), rows(q->rows()), click(q, [q] { emit q->Click(); }) {}

  FileListBox *q;
  SelectionMode mode;
  RowList &rows;
  ControlEvent click;
  QString path = platform::homeFolder();
  QString pattern = QStringLiteral("*.*");
  WildcardPattern wildcard{pattern};
  // Native names, decoded only when drawn or asked for: a folder of 100,000 pictures
  // lists in about the time the file system takes to read it.
  std::vector<QByteArray> names;
  std::vector<char> selected;
  int current = -1;
  int anchor = -1;  // where a Shift range starts
  // A press on a selected entry: it may start a drag of the selection, so the selection
  // changes only at the release, if no drag came of it.
  int pressedSelected = -1;
  QPoint pressAt;

  int count() const { return static_cast<int>(names.size()); }

  void checkIndex(int index, bool allowNone) const {
    if (index >= (allowNone ? -1 : 0) && index < count()) return;
    throw Failure(Failure::InvalidPropertyValue,
                  QStringLiteral("ファイル一覧の番号 %1 は範囲外です（項目数 %2）").arg(index).arg(count()));
  }

  void list(const QString &folder, bool fresh) {
    const platform::FolderEntries *entries = nullptr;
    const platform::FileResult r = FolderSnapshot::Read(folder, fresh, entries);
    if (!r.ok()) throw FolderFailure(r, folder);
    FolderSnapshot::TellUnexamined(q, folder, *entries);
    // The right folder's two lists show the same reading under the same pattern: the
    // second one takes the first one's sorted names.
    static struct {
      quint64 generation = ~quint64(0);
      QString pattern;
      std::vector<QByteArray> names;
    } lastSorted;
    std::vector<QByteArray> files;
    if (lastSorted.generation == FolderSnapshot::Generation() && lastSorted.pattern == pattern) {
      files = lastSorted.names;
    } else {
      files.reserve(entries->files.size());
      for (const QByteArray &name : entries->files)
        if (wildcard.matches(name)) files.push_back(name);
      NaturalSort(files);
      lastSorted = {FolderSnapshot::Generation(), pattern, files};
    }
    names.swap(files);
    path = folder;
    selected.assign(names.size(), 0);
    current = anchor = -1;
    rows.setRowCount(count());
  }

  // Changes ask for a repaint of the whole list, never paint at once: code that selects
  // 30,000 entries one by one costs one repaint, as Qt merges the requests.
  void moveCurrent(int row) {
    if (row == current) return;
    current = row;
    rows.scrollTo(current);
    q->update();
  }

  bool setOne(int row, bool on) {
    char &s = selected[static_cast<size_t>(row)];
    if (bool(s) == on) return false;
    s = on;
    q->update();
    return true;
  }

  // The selection becomes exactly rows first..last (none when first is -1).
  bool selectOnly(int first, int last) {
    if (first > last) std::swap(first, last);
    bool changed = false;
    for (int i = 0; i < count(); ++i) {
      const bool on = first >= 0 && i >= first && i <= last;
      if (bool(selected[static_cast<size_t>(i)]) != on) {
        selected[static_cast<size_t>(i)] = on;
        changed = true;
      }
    }
    if (changed) q->update();
    return changed;
  }

  // A click or key press of the user on row `row`.
  void userPick(int row, Qt::KeyboardModifiers mods, bool byKey) {
    const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
    const int before = current;
    bool changed;
    if (mode == SelectionMode::Single) {
      changed = selectOnly(row, row);
      anchor = row;
    } else if (shift) {
      if (anchor < 0) anchor = current >= 0 ? current : row;
      changed = selectOnly(anchor, row);
    } else if (ctrl && byKey) {
      changed = false;  // Ctrl with a movement key moves the focus only
    } else if (ctrl) {
      changed = setOne(row, !selected[static_cast<size_t>(row)]);
      anchor = row;
    } else {
      changed = selectOnly(row, row);
      anchor = row;
    }
    moveCurrent(row);
    // A mouse click always counts as one; a key that moved nothing does not.
    if (!byKey || changed || current != before) click.raiseByUser();
  }

  void paintRow(QPainter &p, int row, const QRect &rect) {
    const QByteArray &native = names[static_cast<size_t>(row)];
    const bool sel = selected[static_cast<size_t>(row)];
    p.save();
    if (sel) rows.paintSelected(p, rect);
    // A name the encoding cannot show faithfully is greyed, so it does not pass for
    // the name that its replacement characters suggest.
    else if (!platform::isFaithfulName(native))
      p.setPen(q->palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               platform::decodeName(native));
    p.restore();
    if (row == current && q->hasFocus()) rows.paintFocus(p, rect);
  }
};

FileListBox::FileListBox(SelectionMode mode, QWidget *parent)
    : ListBoxBase(parent), d(std::make_unique<Impl>(this, mode)) {}

FileListBox::~FileListBox() = default;

QString FileListBox::Path() const { return d->path; }

void FileListBox::setPath(const QString &folder) {
  if (IsBeyondPathLimit(folder)) throw PathBeyondLimitFailure(folder);
  const QString clean = CleanFolderPath(folder);
  if (clean.isEmpty())
    throw Failure(Failure::PathNotFound, QStringLiteral("フォルダー「%1」が見つかりません").arg(folder));
  d->list(clean, false);
}

QString FileListBox::Pattern() const { return d->pattern; }

void FileListBox::setPattern(const QString &pattern) {
  d->pattern = pattern;
  d->wildcard = WildcardPattern(pattern);
  d->list(d->path, false);
}

int FileListBox::ListCount() const { return d->count(); }

QString FileListBox::List(int index) const {
  d->checkIndex(index, false);
  return platform::decodeName(d->names[static_cast<size_t>(index)]);
}

bool FileListBox::Selected(int index) const {
  d->checkIndex(index, false);
  return d->selected[static_cast<size_t>(index)];
}

void FileListBox::setSelected(int index, bool selected) {
  d->checkIndex(index, false);
  if (d->mode == SelectionMode::Single) {
    if (selected) {
      d->selectOnly(index, index);
      d->moveCurrent(index);
    } else if (d->setOne(index, false) && d->current == index) {
      d->moveCurrent(-1);
    }
  } else {
    d->setOne(index, selected);
    // Selecting an entry brings the focus to it, so the current item follows what code
    // selected last (the view mode's return selects its entry and reads ListIndex).
    if (selected) d->moveCurrent(index);
  }
  d->anchor = d->current;
  d->click.raise();
}

int FileListBox::ListIndex() const { return d->current; }

void FileListBox::setListIndex(int index) {
  d->checkIndex(index, true);
  // In Single mode the current item is the selection; with several selectable only the
  // focus moves.
  if (d->mode == SelectionMode::Single) d->selectOnly(index, index);
  d->moveCurrent(index);
  d->anchor = index;
  d->click.raise();
}

QString FileListBox::FileName() const {
  return d->current < 0 ? QString() : platform::decodeName(d->names[static_cast<size_t>(d->current)]);
}

void FileListBox::Refresh() { d->list(d->path, true); }

bool FileListBox::IsFaithfulName(int index) const {
  d->checkIndex(index, false);
  return platform::isFaithfulName(d->names[static_cast<size_t>(index)]);
}

QByteArray FileListBox::NativeName(int index) const {
  d->checkIndex(index, false);
  return d->names[static_cast<size_t>(index)];
}

QRect FileListBox::ItemRect(int index) const {
  d->checkIndex(index, false);
  return d->rows.rowRect(index);
}

void FileListBox::ScrollTo(int index) {
  d->checkIndex(index, false);
  d->rows.scrollTo(index);
}

void FileListBox::paintRow(QPainter &painter, int row, const QRect &rect) { d->paintRow(painter, row, rect); }

void FileListBox::rowPressed(int row, Qt::KeyboardModifiers modifiers, const QPoint &at) {
  d->pressedSelected = -1;
  if (modifiers == Qt::NoModifier && d->selected[static_cast<size_t>(row)] && !m_dragTag.isEmpty()) {
    d->pressedSelected = row;
    d->pressAt = at;
    return;
  }
  d->userPick(row, modifiers, false);
}

void FileListBox::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && d->pressedSelected >= 0) {
    const int row = std::exchange(d->pressedSelected, -1);
    if (row < d->count()) d->userPick(row, Qt::NoModifier, false);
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
  const QString folder = NormalizeFolderPath(d->path);
  for (int i = 0; i < d->count(); ++i)
    if (d->selected[static_cast<size_t>(i)] && platform::isFaithfulName(d->names[static_cast<size_t>(i)]))
      urls << QUrl::fromLocalFile(
          FullFileName(folder, platform::decodeName(d->names[static_cast<size_t>(i)])));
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
  if (!(event->buttons() & Qt::LeftButton) || d->count() == 0) return;
  if (d->pressedSelected >= 0) {
    if ((event->position().toPoint() - d->pressAt).manhattanLength() < QApplication::startDragDistance())
      return;
    d->pressedSelected = -1;
    auto *drag = new QDrag(this);
    drag->setMimeData(SelectionData());
    // Another program may move the files away: the list is read again after the drag. A
    // drop inside the program does its own work with the selection, and reads the lists
    // again itself.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction) == Qt::MoveAction && !drag->target())
      Refresh();
    return;
  }
  const int row = d->rows.rowNear(event->position().toPoint());
  if (row == d->current) return;
  d->userPick(row, d->mode == SelectionMode::Single ? Qt::NoModifier : Qt::ShiftModifier, true);
}

void FileListBox::keyPressEvent(QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const int row = d->rows.navigate(event->key(), d->current);
  if (row >= 0) return d->userPick(row, mods, true);
  if (row == -1) return;
  const bool extended = d->mode == SelectionMode::Extended;
  if (event->key() == Qt::Key_Space && d->current >= 0) {
    if (extended && (mods & Qt::ControlModifier)) {
      d->setOne(d->current, !d->selected[static_cast<size_t>(d->current)]);
      d->anchor = d->current;
      d->click.raiseByUser();
    } else {
      d->userPick(d->current, Qt::NoModifier, false);
    }
    return;
  }
  if (extended && event->matches(QKeySequence::SelectAll) && d->count() > 0) {
    d->selectOnly(0, d->count() - 1);
    d->click.raiseByUser();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace rb
