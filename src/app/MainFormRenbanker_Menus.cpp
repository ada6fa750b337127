/*
 * Answers the menus and treats the check marks of the numbering menu as the place where those
 * choices live. numberingChoices gathers them into one value and setNumberingChoices writes such a
 * value back, so a change of one choice reads all, alters one and writes all. Handlers run through
 * m_dispatch, and the help texts are shown as messages.
 */
#include "MainFormRenbanker.h"

#include "FrmHelp.h"
#include "rename/DateFields.h"

// The extension, operation-mode and numbering menus, the version dialog and the help's
// messages.
namespace rb {

void MainFormRenbanker::Kaku_Click(int index) {
  m_dispatch.trapped([&] { m_menus->ChooseExtension(index); });
}

void MainFormRenbanker::Dousa_Click(int index) {
  m_dispatch.trapped([&] { m_menus->ChooseMode(index); });
}

// The numbering order: the items check one another out.
void MainFormRenbanker::Bangou_Click(int index) {
  m_dispatch.trapped([&] {
    Bangou->Item(index);  // an unknown index fails here, before a check moves
    Settings::Numbering choices = numberingChoices();
    // Replaces the order alone; the other three choices go back as they were read.
    choices.order = rename::NumberingOrders().at(size_t(index)).order;
    setNumberingChoices(choices);
  });
}

// The head takes room for the fields while they are on.
void MainFormRenbanker::BangouDateFields_Click() {
  m_dispatch.untrapped([&] { m_numbering->SetHeadRoom(BangouDateFields->isChecked()); });
}

// Gives the first checked row, or the first row of the table when none is checked. The table must
// not be empty, as front() needs an element.
rename::NumberingOrder MainFormRenbanker::numberingOrder() const {
  const std::vector<rename::NumberingOrderRow> &orders = rename::NumberingOrders();
  for (size_t i = 0; i < orders.size(); ++i)
    if (Bangou->Checked(int(i))) return orders[i].order;
  return orders.front().order;
}
rename::Companions MainFormRenbanker::companions() const {
  return BangouRaw->isChecked() ? rename::Companions::Along : rename::Companions::Alone;
}

Settings::Numbering MainFormRenbanker::numberingChoices() const {
  // Filled by position: the last two are both bool, so swapping them would still compile.
  return {numberingOrder(), companions(), BangouDateFields->isChecked(), BangouPerDay->isChecked()};
}

void MainFormRenbanker::setNumberingChoices(const Settings::Numbering &choices) {
  const std::vector<rename::NumberingOrderRow> &orders = rename::NumberingOrders();
  // Sets every item, which also clears the earlier choice. An order that is not in the table
  // leaves all unchecked, and numberingOrder then reports the first row.
  for (size_t i = 0; i < orders.size(); ++i) Bangou->setChecked(int(i), orders[i].order == choices.order);
  BangouRaw->setChecked(choices.companions == rename::Companions::Along);
  BangouDateFields->setChecked(choices.dateFields);
  BangouPerDay->setChecked(choices.numberPerDay);
  // QAction::setChecked does not emit triggered, so the head's room is set here directly.
  m_numbering->SetHeadRoom(choices.dateFields);
}

void MainFormRenbanker::mnuVersion_Click() {
  m_dispatch.untrapped([&] { FrmHelp(this).ShowModal(); });
}

QString MainFormRenbanker::DateFieldsText() {
  QString text = QStringLiteral(
      "番号設定の「日時を名前に入れる」がオンのとき、ヘッドとテイルの次の記号を、ファイルごとの日時に置き換え"
      "ます。\n"
      "\n");
  // The list of symbols comes from the table, so a field added there shows up in the help too.
  for (const rename::DateFieldName &f : rename::DateFieldNames())
    text += f.token + QLatin1Char('\t') + f.meaning + QLatin1Char('\n');
  text += QStringLiteral(
      "\n"
      "日時は撮影日時の順に使うものと同じです（EXIF の DateTimeOriginal、なければ DateTimeDigitized、"
      "なければファイルの更新日時）。カメラの時計合わせをしたカメラの写真は、直した日時になります。\n"
      "ほかの { } で囲んだ文字は、入力したとおりに残ります。\n"
      "「日ごとに番号を振り直す」がオンのときは、撮影日ごとに開始番号から番号を振ります"
      "（ヘッドかテイルに {DD} が要ります）。\n"
      "\n"
      "例：ヘッド「{YYYY}{MM}{DD}_」、桁数 3 → 20240501_001.jpg");
  return text;
}

void MainFormRenbanker::mnuDateFields_Click() {
  m_dispatch.untrapped([&] {
    m_seams.messages.show(this, DateFieldsText(), MessageIcon::None, QStringLiteral("日時の記号"));
  });
}

}  // namespace rb
