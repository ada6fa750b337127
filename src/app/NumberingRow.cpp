#include "NumberingRow.h"

#include "MainFormState.h"
#include "platform/FileSystem.h"
#include "rename/InSlices.h"
#include "toolkit/Failure.h"
#include "toolkit/FileListModel.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/TextBox.h"

namespace rb {

NumberingRow::NumberingRow(const NumberingControls &controls, MainFormState &state)
    : c(controls), m_state(state) {}

void NumberingRow::StartBarChanged() {
  m_state.CurrentNumber = qint16(c.startBar.Value());
  c.start.setText(QString::number(m_state.CurrentNumber));
}

void NumberingRow::DigitBarChanged() {
  m_state.DigitCount = c.digitBar.Value();
  c.digits.setText(QString::number(m_state.DigitCount));
}

void NumberingRow::ShowNextStart(int next) {
  try {
    // The box shows the next number even when the bar is already there (a start number
    // typed by hand).
    c.startBar.setValue(next);
    StartBarChanged();
  } catch (const Failure &f) {
    if (f.number() != Failure::InvalidPropertyValue) throw;
    const int lo = qMin(c.startBar.Min(), c.startBar.Max());
    const int hi = qMax(c.startBar.Min(), c.startBar.Max());
    throw Failure(Failure::InvalidPropertyValue,
                  QStringLiteral("変換は終わりましたが、次の開始番号 %1 は %2 から %3 の範囲外のため、"
                                 "開始番号に設定できません")
                      .arg(next)
                      .arg(lo)
                      .arg(hi));
  }
}

void NumberingRow::SetHeadRoom(bool dateFields) {
  m_dateFields = dateFields;
  c.head.setMaxLength(dateFields ? DateHeadLength : std::max(HeadLength, int(c.head.Text().size())));
}

void NumberingRow::SetDefaults() {
  c.head.setText(QString());
  SetHeadRoom(m_dateFields);
  if (c.startBar.setValue(1)) StartBarChanged();
  c.start.setText(QStringLiteral("1"));
  c.tail.setText(QString());
  if (c.digitBar.setValue(2)) DigitBarChanged();
  c.digits.setText(QStringLiteral("2"));
}

void NumberingRow::Reset(Label &selectionSize, FileListModel &left, FileListModel &right) {
  SetDefaults();
  selectionSize.hide();
  left.Refresh();
  right.Refresh();
}

rename::RenameRequest NumberingRow::Request(const FileListModel &list, rename::NumberingOrder order) const {
  rename::RenameRequest r;
  r.head = c.head.Text();
  r.startText = c.start.Text();
  r.digitText = c.digits.Text();
  r.tail = c.tail.Text();
  r.extension = m_state.Extension;
  r.folder = list.Path();
  r.order = order;
  const int count = list.ListCount();
  r.files.reserve(size_t(count));
  for (int i = 0; i < count; ++i) r.files.push_back({QString(), list.Selected(i), list.NativeName(i)});
  // The names the list shows, decoded as it decodes them; unselected files are never
  // renamed, so their names are not worth decoding.
  // Where the kind lists several formats, each file's new name ends in its own extension.
  const bool own = m_state.OwnExtensions;
  rename::InSlices(r.files.size(), [&r, own](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      rename::ListedFile &f = r.files[i];
      if (!f.selected) continue;
      f.name = platform::decodeName(f.native);
      if (own) f.end = rename::OwnExtension(f.name);
    }
  });
  return r;
}

}  // namespace rb
