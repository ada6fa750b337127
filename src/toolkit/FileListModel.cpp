/*
 * Lists one folder's matching files and keeps the selection as one flag per row, parallel to the
 * names, beside a current row and an anchor row. setPath, setPattern and Refresh all end in
 * list(), which replaces names, flags and both rows together and emits Listed. Apart from
 * SelectEachInTurn, which fills the flags itself, later changes go through selectOnly, setOne and
 * moveCurrent; these signal only a real change, and their callers set the anchor afterwards where
 * it has to move.
 */
#include "FileListModel.h"

#include "Failure.h"
#include "FolderFailure.h"
#include "FolderSnapshot.h"
#include "FolderText.h"
#include "NaturalOrder.h"
#include "WildcardPattern.h"
#include "platform/FileSystem.h"
#include "platform/Volumes.h"

#include <algorithm>

namespace rb {

FileListModel::FileListModel(Selection mode, QObject *parent)
    : QObject(parent), m_mode(mode), m_path(platform::homeFolder()) {}

FileListModel::~FileListModel() = default;

void FileListModel::checkIndex(int index, bool allowNone) const {
  // With allowNone, -1 passes even on an empty list, while index 0 fails there in both modes.
  if (index >= (allowNone ? -1 : 0) && index < ListCount()) return;
  throw Failure(
      Failure::InvalidPropertyValue,
      QStringLiteral("ファイル一覧の番号 %1 は範囲外です（項目数 %2）").arg(index).arg(ListCount()));
}

void FileListModel::list(const QString &folder, bool fresh) {
  // Points into the shared snapshot, which is emptied when the event loop next runs, so the names
  // are copied out below and the pointer is not kept.
  const platform::FolderEntries *entries = nullptr;
  const platform::FileResult r = FolderSnapshot::Read(folder, fresh, entries);
  if (!r.ok()) throw FolderFailure(r, folder);
  if (const QString left = FolderSnapshot::UnexaminedText(folder, *entries); !left.isEmpty() && m_tell)
    m_tell(left);
  // The right folder's two lists show the same reading under the same pattern: the second
  // one takes the first one's sorted names.
  static struct {
    // The snapshot counts its generations up from 0, so this start value matches none of them and
    // the first call sorts.
    quint64 generation = ~quint64(0);
    QString pattern;
    std::vector<QByteArray> names;
  } lastSorted;
  std::vector<QByteArray> files;
  // Each reading and each drop of the snapshot changes the generation, so an equal number means
  // the same entries; the folder itself needs no comparison.
  if (lastSorted.generation == FolderSnapshot::Generation() && lastSorted.pattern == m_pattern) {
    files = lastSorted.names;
  } else {
    const WildcardPattern wildcard(m_pattern);
    files.reserve(entries->files.size());
    for (const QByteArray &name : entries->files)
      if (wildcard.matches(name)) files.push_back(name);
    NaturalSort(files);
    lastSorted = {FolderSnapshot::Generation(), m_pattern, files};
  }
  m_names.swap(files);
  m_path = folder;
  // The flags are sized from the new names before Listed goes out, so a view that reads the model
  // on that signal finds a flag for every row.
  m_selected.assign(m_names.size(), 0);
  m_current = m_anchor = -1;
  emit Listed();
}

void FileListModel::setPath(const QString &folder) {
  if (IsBeyondPathLimit(folder)) throw PathBeyondLimitFailure(folder);
  const QString clean = CleanFolderPath(folder);
  // CleanFolderPath hands an empty path back unchanged; here that is a failure, whereas
  // FolderTreeModel::setPath takes it as no change.
  if (clean.isEmpty()) throw FolderNotFoundFailure(folder);
  list(clean, false);
}

void FileListModel::setPattern(const QString &pattern) {
  m_pattern = pattern;
  list(m_path, false);
}

void FileListModel::Refresh() { list(m_path, true); }

QString FileListModel::List(int index) const { return platform::decodeName(NativeName(index)); }

QByteArray FileListModel::NativeName(int index) const {
  checkIndex(index, false);
  return m_names[size_t(index)];
}

bool FileListModel::IsFaithfulName(int index) const { return platform::isFaithfulName(NativeName(index)); }

bool FileListModel::Selected(int index) const {
  checkIndex(index, false);
  return m_selected[size_t(index)];
}

// Changes tell the views, which repaint when the event loop comes round: code that
// selects 30,000 entries one by one costs one repaint.
void FileListModel::moveCurrent(int row) {
  if (row == m_current) return;
  m_current = row;
  emit SelectionChanged();
  emit CurrentMoved();
}

bool FileListModel::setOne(int row, bool on) {
  char &s = m_selected[size_t(row)];
  if (bool(s) == on) return false;
  s = on;
  emit SelectionChanged();
  return true;
}

// The selection becomes exactly rows first..last (none when first is -1).
bool FileListModel::selectOnly(int first, int last) {
  // The anchor may lie below the picked row: anchor 7 and row 3 become 3..7. The pair -1, -1 fails
  // the test first >= 0 on every row and so clears them all.
  if (first > last) std::swap(first, last);
  bool changed = false;
  for (int i = 0; i < ListCount(); ++i) {
    const bool on = first >= 0 && i >= first && i <= last;
    if (bool(m_selected[size_t(i)]) != on) {
      m_selected[size_t(i)] = on;
      changed = true;
    }
  }
  if (changed) emit SelectionChanged();
  return changed;
}

void FileListModel::setSelected(int index, bool selected) {
  checkIndex(index, false);
  if (m_mode == Selection::Single) {
    if (selected) {
      selectOnly(index, index);
      moveCurrent(index);
    } else if (setOne(index, false) && m_current == index) {
      moveCurrent(-1);
    }
  } else {
    setOne(index, selected);
    // Selecting an entry brings the focus to it, so the current item follows what code
    // selected last (the view mode's return selects its entry and reads ListIndex).
    if (selected) moveCurrent(index);
  }
  // After a change by code, a Shift range starts at the current row, not at the row changed: with
  // row 4 current in Extended mode, deselecting row 9 leaves the anchor at 4.
  m_anchor = m_current;
}

void FileListModel::setListIndex(int index) {
  checkIndex(index, true);
  // In Single mode the current item is the selection; with several selectable only the
  // focus moves.
  if (m_mode == Selection::Single) selectOnly(index, index);
  moveCurrent(index);
  m_anchor = index;
}

QString FileListModel::FileName() const {
  return m_current < 0 ? QString() : platform::decodeName(m_names[size_t(m_current)]);
}

std::vector<QByteArray> FileListModel::SelectedNames() const {
  std::vector<QByteArray> names;
  for (size_t i = 0; i < m_names.size(); ++i)
    if (m_selected[i]) names.push_back(m_names[i]);
  return names;
}

// Counting the value 1 is enough because the flags are only ever written as 0, 1 or a bool.
int FileListModel::SelectedCount() const { return int(std::count(m_selected.begin(), m_selected.end(), 1)); }

bool FileListModel::Pick(int row, bool shift, bool ctrl, bool byKey) {
  checkIndex(row, false);
  const int before = m_current;
  bool changed;
  if (m_mode == Selection::Single) {
    changed = selectOnly(row, row);
    m_anchor = row;
  } else if (shift) {
    // A Shift pick sets the anchor only when there is none and otherwise leaves it, so repeated
    // picks span from the same row: with anchor 5, Shift to 8 selects 5..8, then Shift to 3
    // selects 3..5.
    if (m_anchor < 0) m_anchor = m_current >= 0 ? m_current : row;
    changed = selectOnly(m_anchor, row);
  } else if (ctrl && byKey) {
    changed = false;  // Ctrl with a movement key moves the focus only
  } else if (ctrl) {
    changed = setOne(row, !m_selected[size_t(row)]);
    m_anchor = row;
  } else {
    changed = selectOnly(row, row);
    m_anchor = row;
  }
  moveCurrent(row);
  // A move of the focus alone counts as a change, as with Ctrl and a movement key; picking the
  // sole selected row again when it is already current gives false.
  return changed || m_current != before;
}

void FileListModel::ToggleCurrent() {
  if (m_current < 0) return;
  setOne(m_current, !m_selected[size_t(m_current)]);
  m_anchor = m_current;
}

// The current item and the anchor stay where they are, unlike in SelectEachInTurn.
bool FileListModel::SelectAll() { return ListCount() > 0 && selectOnly(0, ListCount() - 1); }

void FileListModel::SelectEachInTurn() {
  if (ListCount() == 0) return;
  // With one entry selectable, each selection would replace the one before, so only the last entry
  // remains.
  if (m_mode == Selection::Single) return setSelected(ListCount() - 1, true);
  std::fill(m_selected.begin(), m_selected.end(), 1);
  // Needed even though moveCurrent signals too: that call returns silently when the last row is
  // already current.
  emit SelectionChanged();
  moveCurrent(ListCount() - 1);
  m_anchor = m_current;
}

}  // namespace rb
