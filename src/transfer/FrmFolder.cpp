#include "FrmFolder.h"

#include "toolkit/Controls.h"
#include "toolkit/Twips.h"

#include <QPainter>

#include <limits>

namespace rb::transfer {

namespace {

// The dialog's own icon: a yellow folder with a green "+".
QIcon folderIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 110, 0), 1.5));
  p.setBrush(QColor(250, 210, 80));
  p.drawRoundedRect(QRectF(2, 6, 14, 6), 2, 2);
  p.drawRoundedRect(QRectF(2, 9, 28, 19), 2, 2);
  p.setPen(QPen(QColor(0, 140, 0), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(22, 13), QPointF(22, 25));
  p.drawLine(QPointF(16, 19), QPointF(28, 19));
  return QIcon(pm);
}

CommandButton *button(const QString &caption, QWidget *parent, double left, double top, double width,
                      double height) {
  auto *b = new CommandButton(caption, parent);
  MoveTw(b, left, top, width, height);
  b->setDefault(false);
  return b;
}

}  // namespace

FrmFolder::FrmFolder(QWidget *mainWindow) : ModalDialog(mainWindow) {
  setWindowTitle(Title());
  setWindowIcon(folderIcon());
  // A fixed single border: neither minimise nor maximise, no resizing.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  setFont(ProgramFont(9));
  setFixedSize(Px(3765), Px(1110));

  Text1 = new TextBox(this);
  MoveTw(Text1, 120, 165, 3615, 330);
  Text1->setFont(ProgramFont(11.25));
  Text1->setMaxLength(std::numeric_limits<int>::max());
  Command1 = button(QStringLiteral("OK"), this, 600, 600, 1215, 375);
  Command2 = button(QStringLiteral("キャンセル"), this, 2040, 600, 1335, 375);
  setTabOrder(Text1, Command1);
  setTabOrder(Command1, Command2);
  Text1->setFocus();
  connect(Command1, &CommandButton::Click, this, &FrmFolder::Command1_Click);
  connect(Command2, &CommandButton::Click, this, &FrmFolder::Command2_Click);
}

const QString &FrmFolder::Title() {
  static const QString title = QStringLiteral("新規作成フォルダ名入力");
  return title;
}

void FrmFolder::Form_Load() {
  m_reply = {};
  centreOverMainWindow();
}

NameReply FrmFolder::ShowModal() {
  Form_Load();
  exec();
  return m_reply;
}

void FrmFolder::Command1_Click() {
  m_reply = {true, Text1->Text()};
  close();
}

void FrmFolder::Command2_Click() {
  m_reply = {};
  close();
}

}  // namespace rb::transfer
