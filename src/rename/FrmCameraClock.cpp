/*
 * Shows a table of cameras and gathers at most one clock setting per row, either typed as text or
 * derived from a picture and its real time. Both ways fill the same slot in m_set, so the later
 * one wins. Settings are tried through SetClocks before they are accepted, and ShowModal hands
 * back the settings themselves, not the corrections worked out from them.
 */
#include "FrmCameraClock.h"

#include "FrmPictureTime.h"
#include "LocalClock.h"
#include "toolkit/CommandButton.h"
#include "toolkit/MessageSink.h"
#include "toolkit/ProgramFont.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rb::rename {

namespace {

// Clearing the editable flag keeps the table's edit triggers from opening these cells, which
// leaves the correction column as the one to type in.
QTableWidgetItem *shownOnly(const QString &text) {
  auto *item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

// The request is kept by reference and must outlive the dialog. m_set starts with an empty slot
// for each camera, meaning the user has not touched it.
FrmCameraClock::FrmCameraClock(QWidget *parent, const ClockRequest &request, MessageSink &messages)
    : QDialog(parent), m_request(request), m_messages(messages), m_set(request.files.cameras.size()) {
  setWindowTitle(ClockTitle());
  setFont(ProgramFont(9));
  LblGuide = new QLabel(
      QStringLiteral(
          "右の一覧の写真を撮ったカメラです。時計がずれていたカメラの「時計のずれ」に、撮影日時に足す時間を"
          "±[日数] 時:分:秒 で入力してください（例：+1:00:00、-0:00:30、+2 03:00:00）。"
          "並び順、名前の日時、日ごとの番号は、直した日時で決まります。撮影日時はカメラの時計のままで、"
          "写真のデータは変えません。"),
      this);
  LblGuide->setWordWrap(true);
  ListCameras = new QTableWidget(int(request.files.cameras.size()), ColumnCount, this);
  ListCameras->setHorizontalHeaderLabels(
      {QStringLiteral("メーカー"), QStringLiteral("機種"), QStringLiteral("製造番号"), QStringLiteral("枚数"),
       QStringLiteral("最初の撮影日時"), QStringLiteral("最後の撮影日時"), QStringLiteral("時計のずれ")});
  ListCameras->verticalHeader()->hide();
  ListCameras->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListCameras->setSelectionMode(QAbstractItemView::SingleSelection);
  ListCameras->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  m_showing = true;
  for (size_t r = 0; r < request.files.cameras.size(); ++r) {
    const CameraRow &row = request.files.cameras[r];
    const int at = int(r);
    ListCameras->setItem(at, Make, shownOnly(row.camera.make));
    ListCameras->setItem(at, Model, shownOnly(row.camera.model));
    ListCameras->setItem(at, Serial, shownOnly(row.camera.serial));
    QTableWidgetItem *count = shownOnly(QString::number(row.files.size()));
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ListCameras->setItem(at, Pictures, count);
    ListCameras->setItem(at, First, shownOnly(row.firstNs ? DateText(*row.firstNs) : QStringLiteral("―")));
    ListCameras->setItem(at, Last, shownOnly(row.lastNs ? DateText(*row.lastNs) : QStringLiteral("―")));
    // This item keeps the default flags, so it can be edited. It must be in place before
    // showCorrection, which writes to the cell's item without checking for one.
    ListCameras->setItem(at, Correction, new QTableWidgetItem());
    const auto it = request.corrections.find(row.camera);
    // A camera with no stored correction is shown as zero seconds.
    showCorrection(at, it == request.corrections.end() ? 0 : it->second);
  }
  m_showing = false;
  ListCameras->resizeColumnsToContents();
  ListCameras->horizontalHeader()->setStretchLastSection(true);
  if (ListCameras->rowCount() > 0) ListCameras->selectRow(0);

  CmdFromPicture = new CommandButton(QStringLiteral("写真から合わせる..."), this);
  CmdOk = new CommandButton(QStringLiteral("OK"), this);
  CmdCancel = new CommandButton(QStringLiteral("キャンセル"), this);
  // Enter ends the typing in a cell, never the dialog with it.
  for (CommandButton *b : {CmdFromPicture, CmdOk, CmdCancel}) b->setAutoDefault(false);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(CmdFromPicture);
  buttons->addStretch();
  buttons->addWidget(CmdOk);
  buttons->addWidget(CmdCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(LblGuide);
  layout->addWidget(ListCameras, 1);
  layout->addLayout(buttons);
  resize(860, 360);

  // Connected after the rows are filled, so building the table does not call the slot.
  connect(ListCameras, &QTableWidget::itemChanged, this, &FrmCameraClock::ListCameras_Edited);
  connect(CmdFromPicture, &CommandButton::Click, this, &FrmCameraClock::CmdFromPicture_Click);
  connect(CmdOk, &CommandButton::Click, this, &FrmCameraClock::CmdOk_Click);
  connect(CmdCancel, &CommandButton::Click, this, &QDialog::reject);
}

void FrmCameraClock::showCorrection(int row, qint64 seconds) {
  // setText raises itemChanged at once, and the flag stops ListCameras_Edited from taking the text
  // as typed. Otherwise a setting made from a picture would be replaced by its own displayed text.
  // The earlier value is put back, not false, because the constructor calls this with the flag
  // already set.
  const bool showing = std::exchange(m_showing, true);
  ListCameras->item(row, Correction)->setText(CorrectionText(seconds));
  m_showing = showing;
}

// A correction typed into its cell: read when OK is pressed, so the user may type freely.
void FrmCameraClock::ListCameras_Edited(QTableWidgetItem *item) {
  if (m_showing || item->column() != Correction) return;
  // The whole slot is replaced, so typing over a correction taken from a picture also drops that
  // picture and its time.
  m_set[size_t(item->row())] = ClockSetting{item->row(), item->text()};
}

void FrmCameraClock::CmdFromPicture_Click() {
  const int row = ListCameras->currentRow();
  // The current row is -1 when no cell is current, as in an empty table.
  if (row < 0) {
    m_messages.show(this, QStringLiteral("合わせるカメラを一覧から選んでください"), MessageIcon::Warning,
                    ClockTitle());
    return;
  }
  const CameraRow &camera = m_request.files.cameras[size_t(row)];
  // Without a dated picture the next dialog would have nothing to offer in its list.
  if (!camera.firstNs) {
    m_messages.show(this,
                    QStringLiteral("「%1」の写真には撮影日時がないため、写真から合わせられません")
                        .arg(CameraText(camera.camera)),
                    MessageIcon::Warning, ClockTitle());
    return;
  }
  FrmPictureTime ask(this, m_request.files, camera);
  const std::optional<FrmPictureTime::Answer> answer = ask.ShowModal();
  if (!answer) return;
  const ClockSetting setting{row, QString(), answer->picture, answer->really};
  // A trial with no earlier corrections and this setting alone, so a problem can only concern this
  // camera and is told now, not at OK. The slot is written after the check, so a refused answer
  // leaves the row's former setting in force.
  const ClockOutcome outcome = SetClocks({}, m_request.files, {setting});
  if (!outcome.problem.isEmpty()) {
    m_messages.show(this, outcome.problem, MessageIcon::Warning, ClockTitle());
    return;
  }
  m_set[size_t(row)] = setting;
  const auto it = outcome.corrections.find(camera.camera);
  // A camera absent from the outcome is shown with a zero correction.
  showCorrection(row, it == outcome.corrections.end() ? 0 : it->second);
}

// Settings come out in row order, whatever order they were made in: edits to row 2 and then row 0
// give row 0 first. Untouched rows are left out, so their corrections are not restated.
std::vector<ClockSetting> FrmCameraClock::settings() const {
  std::vector<ClockSetting> made;
  for (const std::optional<ClockSetting> &s : m_set)
    if (s) made.push_back(*s);
  return made;
}

void FrmCameraClock::CmdOk_Click() {
  // Only the problem is used here; CameraClocks::Adjust works the corrections out again from the
  // same request and settings. On a problem the dialog stays open with the typed text still in its
  // cells.
  const ClockOutcome outcome = SetClocks(m_request.corrections, m_request.files, settings());
  if (!outcome.problem.isEmpty()) {
    m_messages.show(this, outcome.problem, MessageIcon::Warning, ClockTitle());
    return;
  }
  accept();
}

ClockReply FrmCameraClock::ShowModal() {
  if (exec() != QDialog::Accepted) return {};
  // Reading m_set after exec is fine because closing the dialog only hides it; the object lives
  // until its owner lets it go.
  return {true, settings()};
}

}  // namespace rb::rename
