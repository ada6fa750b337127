#include "FrmHelp.h"

#include "toolkit/Controls.h"
#include "toolkit/Twips.h"
#include "toolkit/Window.h"

#include <QPainter>

namespace rb {

namespace {

const QColor Blue(0, 0, 255);
const QColor LightPink(255, 192, 255);

// A label at its design place. Where the installed face is wider than the design's, it
// grows to the right rather than cut off its text (the version number, for one).
Label *line(QWidget *parent, const QString &text, const QFont &font, double left, double top, double width,
            double height) {
  auto *l = new Label(text, parent);
  l->setFont(font);
  l->setForeColor(Blue);
  MoveTw(l, left, top, width, height);
  if (l->sizeHint().width() > l->width()) l->resize(l->sizeHint().width(), l->height());
  return l;
}

// The dialog's own icon: a blue "i" on the dialog's pink.
QIcon helpIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Blue, 2));
  p.setBrush(LightPink);
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.setPen(Blue);
  p.setFont(ProgramFont(14, true));
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("i"));
  return QIcon(pm);
}

}  // namespace

FrmHelp::FrmHelp(QWidget *mainWindow) : ModalDialog(mainWindow) {
  setWindowTitle(QStringLiteral("バージョン情報"));
  setWindowIcon(helpIcon());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, LightPink);
  setPalette(pal);
  setFont(ProgramFont(9));
  resize(Px(3585), Px(1830));

  // No layout: enlarging the dialog leaves everything where it is.
  const QFont own = font();
  Label1 =
      line(this, QStringLiteral("ファイル名：　Renbanker　Ver.1.35"), ProgramFont(9.75), 120, 120, 2775, 255);
  Label2 = line(this, QStringLiteral("作者：有志"), ProgramFont(11.25), 120, 480, 1215, 255);
  Label4 = line(this, QStringLiteral("Copyright (C) 2026"), own, 1560, 480, 1455, 180);
  Label4->setAutoSize(true);
  Label5 = line(this, QStringLiteral("Renbanker 開発者"), own, 1920, 720, 1575, 255);
  Label3 = line(this, QStringLiteral("連絡先：課題管理（Issues）へ"), own, 120, 960, 2895, 255);

  Command1 = new CommandButton(QStringLiteral("OK"), this);
  MoveTw(Command1, 1080, 1320, 1215, 375);
  Command1->setDefault(false);
  Command1->setFocus();
  connect(Command1, &CommandButton::Click, this, &FrmHelp::Command1_Click);
}

void FrmHelp::Form_Load() { centreOverMainWindow(); }

void FrmHelp::ShowModal() {
  Form_Load();
  exec();
}

void FrmHelp::Command1_Click() { close(); }

}  // namespace rb
