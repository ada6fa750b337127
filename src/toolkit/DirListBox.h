#pragma once

#include "ListBoxBase.h"

#include <QString>

#include <memory>

namespace rb {

class Dispatcher;

// The folder list of a pane: the current folder's ancestors from its volume's root down
// (the current folder marked open), then its subfolders in natural order. A double-click
// or Enter on an entry makes it the Path. Listing is synchronous.
class DirListBox : public ListBoxBase {
  Q_OBJECT

 public:
  explicit DirListBox(QWidget *parent = nullptr);
  ~DirListBox() override;

  // Setting a folder path shows it; setting a drive name (DriveListBox::Drive) shows that
  // drive's current folder. A folder that does not exist or cannot be read fails
  // (Failure) and the list stays where it was. Change is raised on every change of Path,
  // nested, before the setter returns.
  QString Path() const;
  void setPath(const QString &pathOrDrive);
  void Refresh();

  int ListCount() const;          // entries shown: ancestors, the folder itself, subfolders
  QString List(int index) const;  // full path of entry i
  int ListIndex() const;          // the highlighted entry
  QRect ItemRect(int index) const;

  // Where failures of the user's own steps in the list (a double-click on a folder that
  // has gone) are shown; without one, through the dispatcher of the list's window.
  void setDispatcher(Dispatcher *dispatcher);

 signals:
  void Change();

 private:
  void paintRow(QPainter &painter, int row, const QRect &rect) override;
  void rowPressed(int row, Qt::KeyboardModifiers modifiers, const QPoint &at) override;
  void resized() override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

  struct Impl;
  std::unique_ptr<Impl> d;
  friend struct Impl;
};

}  // namespace rb
