#pragma once

#include "ControlEvent.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;

namespace rb {

// A menu's item array (Kaku(i), Dousa(i)): checkable items raising Click with their index.
class MenuItemArray : public QObject {
  Q_OBJECT

 public:
  MenuItemArray(QMenu *menu, const QStringList &captions, QObject *parent = nullptr);

  // More items at the menu's end, numbered on from the last (a separator the menu was
  // given meanwhile stands between them).
  void Add(const QStringList &captions);

  int Count() const { return int(m_items.size()); }
  QAction *Item(int index) const;
  bool Checked(int index) const;
  void setChecked(int index, bool checked);

 signals:
  void Click(int index);

 private:
  QMenu *m_menu;
  QList<QAction *> m_items;
  ControlEvent m_click{this, {}};
};

}  // namespace rb
