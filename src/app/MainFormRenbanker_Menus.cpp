#include "MainFormRenbanker.h"

#include "FrmHelp.h"

#include <array>

// The extension and operation-mode menus and the version dialog.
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

}  // namespace

void MainFormRenbanker::Kaku_Click(int index) {
  m_dispatch.trapped([&] {
    for (int i = 0; i < Kaku->Count(); ++i) Kaku->setChecked(i, false);
    Kaku->setChecked(index, true);  // an unknown index fails here, before the table is read
    const ExtensionChoice &choice = ExtensionChoices.at(size_t(index));
    const QString pattern = QString::fromUtf16(choice.pattern);
    File1->setPattern(pattern);
    File2->setPattern(pattern);
    File3->setPattern(pattern);
    state.Extension = QString::fromUtf16(choice.extension);
  });
}

void MainFormRenbanker::Dousa_Click(int index) {
  m_dispatch.trapped([&] {
    if (state.ViewMode) {
      m_seams.messages.show(this, QStringLiteral("画像表示モードでは変更できません"), MessageIcon::Warning,
                            QStringLiteral("画像表示モード"));
      return;
    }
    for (int i = 0; i < Dousa->Count(); ++i) Dousa->setChecked(i, false);
    Dousa->setChecked(index, true);
    if (index == 0) {
      state.QuickMode = false;
      CmdCopy->show();
      CmdMove->show();
      CmdQuiqCopy->hide();
      CmdQuiqMove->hide();
      LblHyoujyun->show();
      LblQuiq->hide();
    } else {
      state.QuickMode = true;
      m_seams.messages.show(this, QStringLiteral("同名ファイルはすべて上書きされます"), MessageIcon::None,
                            QStringLiteral("クイックモード"));
      CmdQuiqCopy->show();
      CmdCopy->hide();
      CmdQuiqMove->show();
      CmdMove->hide();
      LblQuiq->show();
      LblHyoujyun->hide();
    }
  });
}

void MainFormRenbanker::mnuVersion_Click() {
  m_dispatch.untrapped([&] {
    FrmHelp dialog(this);
    dialog.ShowModal();
  });
}

}  // namespace rb
