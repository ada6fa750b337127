#include "FrmHenkancyu.h"

#include "toolkit/Controls.h"
#include "toolkit/Twips.h"
#include "toolkit/Window.h"

#include <QLabel>

namespace rb::rename {

namespace {
// Four ideographic spaces, the first phrase, seven more: the second phrase wraps to the
// label's second line.
const QString NoticeText = QStringLiteral("　　　　変換中！　　　　　　　しばらくお待ち下さい");
}  // namespace

FrmHenkancyu::FrmHenkancyu(QWidget *mainWindow)
    : QWidget(mainWindow,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  setFont(ProgramFont(9));
  setFixedSize(Px(2325), Px(720));
  Label1 = new QLabel(NoticeText, this);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Two lines of the label's face, at least the design height.
  const int twoLines = 2 * Label1->fontMetrics().lineSpacing();
  Label1->setGeometry(Px(240), Px(120), Px(1935), qMax(Px(375), twoLines));
}

void FrmHenkancyu::Form_Load() { CenterOverMainWindow(this, m_mainWindow); }

}  // namespace rb::rename
