#pragma once

#include "FileListModel.h"
#include "ListBoxBase.h"

#include <QString>

namespace rb {

// The file list of a pane: a view of a FileListModel, which holds the entries, the
// pattern, the order and the selection. The view draws the visible rows and turns the
// user's clicks, drags and keys into changes of the model; Click tells the window that
// the user acted. A change made by code (through the model) raises nothing.
class FileListBox : public ListBoxBase {
  Q_OBJECT

 public:
  FileListBox(FileListModel &model, QWidget *parent = nullptr);
  ~FileListBox() override;

  FileListModel &model() { return m_model; }
  const FileListModel &model() const { return m_model; }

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
  // The user clicked or moved the selection with a key.
  void Click();

 private:
  void paintRow(QPainter &painter, int row, const QRect &rect) override;
  void rowPressed(int row, Qt::KeyboardModifiers modifiers, const QPoint &at) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void pick(int row, Qt::KeyboardModifiers modifiers, bool byKey);
  void userActed();

  FileListModel &m_model;
  QString m_dragTag;
  // A press on a selected entry: it may start a drag of the selection, so the selection
  // changes only at the release, if no drag came of it.
  int m_pressedSelected = -1;
  Qt::KeyboardModifiers m_pressModifiers;
  QPoint m_pressAt;
};

}  // namespace rb
