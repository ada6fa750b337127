#pragma once

#include "ListBoxBase.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace rb {

// The file list of a pane: the files of one folder that match the pattern, in natural,
// case-insensitive order (IMG_2 before IMG_10) in every locale. Hidden files are not
// listed. Listing is synchronous: after Path, Pattern or Refresh the list is complete.
//
// Setting ListIndex or Selected(i) from code raises Click once, nested, before the
// setter returns, as the user's clicks and key presses do. An index out of range fails
// with Failure::InvalidPropertyValue (380).
class FileListBox : public ListBoxBase {
  Q_OBJECT

 public:
  enum class SelectionMode { Single, Extended };

  explicit FileListBox(SelectionMode mode, QWidget *parent = nullptr);
  ~FileListBox() override;

  // The folder, "/"-separated, with a trailing separator only at a root ("/", "C:\").
  // A folder that does not exist or cannot be read fails (Failure) and the list stays.
  QString Path() const;
  void setPath(const QString &folder);

  // ";"-joined wildcards ("*.jpg;*.jpeg"), matched case-insensitively. Setting re-lists.
  QString Pattern() const;
  void setPattern(const QString &pattern);

  int ListCount() const;
  QString List(int index) const;  // bare name
  bool Selected(int index) const;
  // Selecting an entry from code also makes it the current item.
  void setSelected(int index, bool selected);
  int ListIndex() const;  // the current item (the one with the focus), -1 none
  // Single: selects that entry alone. Extended: moves the focus, the selection stays.
  void setListIndex(int index);
  QString FileName() const;  // the current item's bare name ("" when none)
  void Refresh();            // re-reads the folder; the selection is cleared

  // A listed name whose bytes are not valid in the program's text encoding: List(i)
  // shows it with replacement characters, and a command must not act on it by that text.
  bool IsFaithfulName(int index) const;
  QByteArray NativeName(int index) const;

  // The selected files as a drag offers them: text/uri-list of their full paths (names
  // that are not valid text are left out, as no other program could reach them by it),
  // and the list's tag with this process's id, so the program knows its own drags.
  QMimeData *SelectionData() const;
  void setDragTag(const QString &tag) { m_dragTag = tag; }
  // Whether a drag's data came from the list of this process with that tag.
  static bool IsDragFrom(const QMimeData *data, const QString &tag);

  // Where entry i is drawn, in this widget's coordinates (for tests driving the mouse).
  QRect ItemRect(int index) const;
  void ScrollTo(int index);

 signals:
  void Click();

 private:
  void paintRow(QPainter &painter, int row, const QRect &rect) override;
  void rowPressed(int row, Qt::KeyboardModifiers modifiers, const QPoint &at) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

  QString m_dragTag;
  struct Impl;
  std::unique_ptr<Impl> d;
  friend struct Impl;
};

}  // namespace rb
