#include "MenuCommands.h"

#include "AppTexts.h"
#include "MainFormState.h"
#include "toolkit/CommandButton.h"
#include "toolkit/FileListModel.h"
#include "toolkit/Label.h"
#include "toolkit/MenuItemArray.h"
#include "toolkit/MessageSink.h"

#include "rename/RunOrder.h"

#include <vector>

namespace rb {

namespace {

struct ExtensionChoice {
  QString kind;       // remembered beside the folders
  QString pattern;    // of all three file lists
  QString extension;  // given to renamed files; empty: each keeps its own as written
};

QString RawPatterns() {
  QStringList patterns;
  for (const QString &e : rename::RawExtensions()) patterns << QStringLiteral("*.") + e;
  return patterns.join(QLatin1Char(';'));
}

// One row per Kaku item. ".jpeg" and ".mpeg" files are listed under their short form and
// renamed to it; the kinds of several formats (RAW, every picture) rename each file to its
// own extension, as it is written.
const std::vector<ExtensionChoice> &ExtensionChoices() {
  static const std::vector<ExtensionChoice> choices = [] {
    const auto row = [](const char *kind, const char *pattern, const char *extension) {
      return ExtensionChoice{QString::fromLatin1(kind), QString::fromLatin1(pattern),
                             QString::fromLatin1(extension)};
    };
    return std::vector<ExtensionChoice>{
        row("jpg", "*.jpg;*.jpeg", ".jpg"),
        row("gif", "*.gif", ".gif"),
        row("bmp", "*.bmp", ".bmp"),
        row("ico", "*.ico", ".ico"),
        row("txt", "*.txt", ".txt"),
        row("mp3", "*.mp3", ".mp3"),
        row("mpg", "*.mpg;*.mpeg", ".mpg"),
        row("wav", "*.wav", ".wav"),
        row("png", "*.png", ".png"),
        row("webp", "*.webp", ".webp"),
        row("tif", "*.tif;*.tiff", ".tif"),
        row("heic", "*.heic;*.heif", ".heic"),
        {QStringLiteral("raw"), RawPatterns(), QString()},
        {QStringLiteral("photos"),
         QStringLiteral("*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;") + RawPatterns(), QString()},
    };
  }();
  return choices;
}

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
  const ExtensionChoice &choice = ExtensionChoices().at(size_t(index));
  c.File1.setPattern(choice.pattern);
  c.File2.setPattern(choice.pattern);
  c.File3.setPattern(choice.pattern);
  m_state.Extension = choice.extension;
  m_state.OwnExtensions = choice.extension.isEmpty();
}

QString MenuCommands::ChosenKind() const {
  for (int i = 0; i < c.Kaku.Count(); ++i)
    if (c.Kaku.Checked(i)) return ExtensionChoices().at(size_t(i)).kind;
  return ExtensionChoices().front().kind;
}

int MenuCommands::KindIndex(const QString &kind) {
  const std::vector<ExtensionChoice> &choices = ExtensionChoices();
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].kind == kind) return int(i);
  return -1;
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
