#include "MenuItemArray.h"

#include "Failure.h"

#include <QAction>
#include <QMenu>

namespace rb {

MenuItemArray::MenuItemArray(QMenu *menu, const QStringList &captions, QObject *parent)
    : QObject(parent), m_menu(menu) {
  Add(captions);
}

void MenuItemArray::Add(const QStringList &captions) {
  for (const QString &caption : captions) {
    const int i = int(m_items.size());
    QAction *a = m_menu->addAction(caption);
    a->setCheckable(true);
    // The check mark belongs to the handler: a click does not toggle it by itself.
    connect(a, &QAction::triggered, this, [this, a, i] {
      a->setChecked(!a->isChecked());
      m_click.userStep([this, i] { emit Click(i); });
    });
    m_items << a;
  }
}

QAction *MenuItemArray::Item(int index) const {
  if (index < 0 || index >= m_items.size())
    throw Failure(Failure::SubscriptOutOfRange, QStringLiteral("メニュー項目 %1 はありません").arg(index));
  return m_items.at(index);
}

bool MenuItemArray::Checked(int index) const { return Item(index)->isChecked(); }
void MenuItemArray::setChecked(int index, bool checked) { Item(index)->setChecked(checked); }

}  // namespace rb
