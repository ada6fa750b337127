#pragma once

#include "FolderTreeModel.h"
#include "ListBoxBase.h"

#include <QString>

namespace rb {

class Dispatcher;

// The folder list of a pane: a view of a FolderTreeModel (the current folder's ancestors,
// the folder itself, its subfolders). A double-click or Enter on an entry makes it the
// model's folder, and Change tells the window that the user changed it; a path set by
// code raises nothing.
class DirListBox : public ListBoxBase {
  Q_OBJECT

 public:
  explicit DirListBox(FolderTreeModel &model, QWidget *parent = nullptr);
  ~DirListBox() override;

  FolderTreeModel &model() { return m_model; }
  const FolderTreeModel &model() const { return m_model; }

  QRect ItemRect(int index) const;

  // Where failures of the user's own steps in the list (a double-click on a folder that
  // has gone) are shown; without one, through the dispatcher of the list's window.
  void setDispatcher(Dispatcher *dispatcher);

 signals:
  // The user opened another folder.
  void Change();

 private:
  void paintRow(QPainter &painter, int row, const QRect &rect) override;
  void rowPressed(int row, Qt::KeyboardModifiers modifiers, const QPoint &at) override;
  void resized() override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void showFolder();
  void open(int row);

  FolderTreeModel &m_model;
  Dispatcher *m_dispatcher = nullptr;
};

}  // namespace rb
