#include "MainFormRenbanker.h"

#include "rename/BatchRename.h"

// The numbering row and the batch rename.
namespace rb {

void MainFormRenbanker::VScrollKaishibangou_Change() {
  m_dispatch.untrapped([&] {
    state.CurrentNumber = qint16(VScrollKaishibangou->Value());
    TextKaishibangou->setText(QString::number(state.CurrentNumber));
  });
}

void MainFormRenbanker::VScrollKetasu_Change() {
  m_dispatch.untrapped([&] {
    state.DigitCount = VScrollKetasu->Value();
    TextKetasu->setText(QString::number(state.DigitCount));
  });
}

// The bars raise Change only when they move; the texts are written all the same.
void MainFormRenbanker::setNumberingDefaults() {
  TextFileHead->setText(QString());
  VScrollKaishibangou->setValue(1);
  TextKaishibangou->setText(QStringLiteral("1"));
  TextRear->setText(QString());
  VScrollKetasu->setValue(2);
  TextKetasu->setText(QStringLiteral("2"));
}

void MainFormRenbanker::CmdKaishibanReset_Click() {
  m_dispatch.untrapped([&] {
    setNumberingDefaults();
    LabelFileSize2->hide();
    File1->Refresh();
    File2->Refresh();
  });
}

void MainFormRenbanker::CmdRename_Click() {
  m_dispatch.trapped([&] {
    rename::BatchRename({*this, state, *File2, *TextFileHead, *TextKaishibangou, *TextKetasu, *TextRear,
                         *VScrollKaishibangou, FrmHenkancyu})
        .Run();
  });
}

}  // namespace rb
