/*
 * Asks for one picture of a camera and the time it was really taken, and returns both without
 * working out the difference. The picture list and m_pictures are filled together and share
 * positions, which is how a choice is turned back into an index into the files. Choosing a picture
 * resets the time field to that picture's recorded date.
 */
#include "FrmPictureTime.h"

#include "LocalClock.h"
#include "toolkit/CommandButton.h"
#include "toolkit/ProgramFont.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rb::rename {

// The files are kept by reference and must outlive the dialog; the camera row is used only during
// construction.
FrmPictureTime::FrmPictureTime(QWidget *parent, const CameraFiles &files, const CameraRow &camera)
    : QDialog(parent), m_files(files) {
  setWindowTitle(QStringLiteral("写真から合わせる"));
  setFont(ProgramFont(9));
  LblGuide =
      new QLabel(QStringLiteral("「%1」の写真を一枚選び、その写真を本当に撮った日時を入力してください。"
                                "写真の撮影日時との差を、このカメラの時計のずれにします。")
                     .arg(CameraText(camera.camera)),
                 this);
  LblGuide->setWordWrap(true);
  ComboPicture = new QComboBox(this);
  for (const int i : camera.files) {
    const TakenDate &d = files.dates[size_t(i)];
    // Pictures without a metadata date are left out, so list positions differ from positions in
    // camera.files. If files 4, 7 and 9 belong to the camera and 7 has no date, position 1 means
    // file 9.
    if (!d.fromMetadata()) continue;
    ComboPicture->addItem(QStringLiteral("%1（%2）").arg(files.names[size_t(i)], DateText(d.ns)));
    m_pictures.push_back(i);
  }
  EditReally = new QDateTimeEdit(this);
  EditReally->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  EditReally->setTimeSpec(Qt::LocalTime);
  CmdOk = new CommandButton(QStringLiteral("OK"), this);
  CmdCancel = new CommandButton(QStringLiteral("キャンセル"), this);
  CmdOk->setDefault(true);

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("写真(&F)"), ComboPicture);
  form->addRow(QStringLiteral("本当の撮影日時(&T)"), EditReally);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CmdOk);
  buttons->addWidget(CmdCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(LblGuide);
  layout->addLayout(form);
  layout->addLayout(buttons);
  resize(460, sizeHint().height());

  // The activated signal comes only from the user's own choice, so the first picture's time has to
  // be filled in by hand.
  ComboPicture_Change();
  connect(ComboPicture, &QComboBox::activated, this, &FrmPictureTime::ComboPicture_Change);
  connect(CmdOk, &CommandButton::Click, this, &QDialog::accept);
  connect(CmdCancel, &CommandButton::Click, this, &QDialog::reject);
}

// The time starts again at the chosen picture's date, so only the difference is typed.
void FrmPictureTime::ComboPicture_Change() {
  const int item = ComboPicture->currentIndex();
  if (item < 0) return;
  const qint64 ns = m_files.dates[size_t(m_pictures[size_t(item)])].ns;
  // The division drops the fraction of a second, which the field does not display.
  EditReally->setDateTime(QDateTime::fromSecsSinceEpoch(ns / 1'000'000'000));
}

std::optional<FrmPictureTime::Answer> FrmPictureTime::ShowModal() {
  if (exec() != QDialog::Accepted || ComboPicture->currentIndex() < 0) return std::nullopt;
  // The answer carries the index into the files, not the position in the list.
  return Answer{m_pictures[size_t(ComboPicture->currentIndex())], EditReally->dateTime()};
}

}  // namespace rb::rename
