/*
 * Applies a click in the extension or operation-mode menu to the window: the check marks move, the
 * state record is updated, then list patterns or transfer buttons follow. The check mark is the
 * only record of the chosen kind kept here, and ChosenKind reads it back for the settings. Item
 * positions in the extension menu and entries of Kinds() must stay in the same order, since one
 * index serves both.
 */
#include "MenuCommands.h"

#include "AppTexts.h"
#include "Kinds.h"
#include "MainFormState.h"
#include "toolkit/CommandButton.h"
#include "toolkit/FileListModel.h"
#include "toolkit/Label.h"
#include "toolkit/MenuItemArray.h"
#include "toolkit/MessageSink.h"

#include <vector>

namespace rb {

namespace {

void checkOnly(MenuItemArray &items, int index) {
  for (int i = 0; i < items.Count(); ++i) items.setChecked(i, false);
  items.setChecked(index, true);
}

}  // namespace

MenuCommands::MenuCommands(const MenuControls &controls, MainFormState &state, MessageSink &messages,
                           QWidget *owner)
    : c(controls), m_state(state), m_messages(messages), m_owner(owner) {}

// Meant for menus with nothing checked yet, as no other item is cleared. OwnExtensions is left at
// its initial false, which fits a fixed extension.
void MenuCommands::SetStartChoices() {
  c.Kaku.setChecked(0, true);
  m_state.Extension = QStringLiteral(".jpg");
  c.Dousa.setChecked(0, true);
}

void MenuCommands::ChooseExtension(int index) {
  checkOnly(c.Kaku, index);  // an unknown index fails here, before the table is read
  const Kind &choice = Kinds().at(size_t(index));
  c.File1.setPattern(choice.pattern);
  c.File2.setPattern(choice.pattern);
  c.File3.setPattern(choice.pattern);
  m_state.Extension = choice.extension;
  // An empty extension marks a kind of several formats; the numbering row then ends each selected
  // file's new name in its own extension.
  m_state.OwnExtensions = choice.extension.isEmpty();
}

QString MenuCommands::ChosenKind() const {
  for (int i = 0; i < c.Kaku.Count(); ++i)
    if (c.Kaku.Checked(i)) return Kinds().at(size_t(i)).stored;
  // With no item checked, the first kind stands in.
  return Kinds().front().stored;
}

int MenuCommands::KindIndex(const QString &kind) {
  const std::vector<Kind> &kinds = Kinds();
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].stored == kind) return int(i);
  // No item has this index, so test for it before passing the result to ChooseExtension.
  return -1;
}

void MenuCommands::ChooseMode(int index) {
  // Refused before the check mark or QuickMode changes; going on would also show transfer buttons
  // that view mode keeps hidden.
  if (m_state.ViewMode) {
    m_messages.show(m_owner, AppTexts::RefusedInViewMode, MessageIcon::Warning, AppTexts::ViewModeTitle);
    return;
  }
  checkOnly(c.Dousa, index);
  const bool quick = index != 0;
  m_state.QuickMode = quick;
  // The warning is waited for before the buttons change.
  if (quick)
    m_messages.show(m_owner, QStringLiteral("同名ファイルはすべて上書きされます"), MessageIcon::None,
                    QStringLiteral("クイックモード"));
  for (QWidget *standard : {static_cast<QWidget *>(&c.CmdCopy), static_cast<QWidget *>(&c.CmdMove),
                            static_cast<QWidget *>(&c.LblHyoujyun)})
    standard->setVisible(!quick);
  for (QWidget *quickOne : {static_cast<QWidget *>(&c.CmdQuiqCopy), static_cast<QWidget *>(&c.CmdQuiqMove),
                            static_cast<QWidget *>(&c.LblQuiq)})
    quickOne->setVisible(quick);
}

}  // namespace rb
