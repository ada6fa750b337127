#include "MenuCommands.h"

#include "AppTexts.h"
#include "MainFormState.h"
#include "toolkit/CommandButton.h"
#include "toolkit/FileListModel.h"
#include "toolkit/Label.h"
#include "toolkit/MenuItemArray.h"
#include "toolkit/MessageSink.h"

#include <array>

namespace rb {

namespace {

struct ExtensionChoice {
  const char16_t *pattern;    // of all three file lists
  const char16_t *extension;  // given to renamed files
};

// One row per Kaku item. ".jpeg" and ".mpeg" files are listed under their short form and
// renamed to it.
constexpr std::array<ExtensionChoice, 8> ExtensionChoices{{
    {u"*.jpg;*.jpeg", u".jpg"},
    {u"*.gif", u".gif"},
    {u"*.bmp", u".bmp"},
    {u"*.ico", u".ico"},
    {u"*.txt", u".txt"},
    {u"*.mp3", u".mp3"},
    {u"*.mpg;*.mpeg", u".mpg"},
    {u"*.wav", u".wav"},
}};

void checkOnly(MenuItemArray &items, int index) {
  for (int i = 0; i < items.Count(); ++i) items.setChecked(i, false);
  items.setChecked(index, true);
}

}  // namespace

MenuCommands::MenuCommands(const MenuControls &controls, MainFormState &state, MessageSink &messages,
                           QWidget *owner)
    : c(controls), m_state(state), m_messages(messages), m_owner(owner) {}

void MenuCommands::SetStartChoices() {
  c.Kaku.setChecked(0, true);
  m_state.Extension = QStringLiteral(".jpg");
  c.Dousa.setChecked(0, true);
}

void MenuCommands::ChooseExtension(int index) {
  checkOnly(c.Kaku, index);  // an unknown index fails here, before the table is read
  const ExtensionChoice &choice = ExtensionChoices.at(size_t(index));
  const QString pattern = QString::fromUtf16(choice.pattern);
  c.File1.setPattern(pattern);
  c.File2.setPattern(pattern);
  c.File3.setPattern(pattern);
  m_state.Extension = QString::fromUtf16(choice.extension);
}

void MenuCommands::ChooseMode(int index) {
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
