#include "FrmKakudai.h"

#include "toolkit/Failure.h"
#include "toolkit/NumberText.h"
#include "toolkit/ProgramFont.h"
#include "toolkit/Twips.h"

#include <QCloseEvent>
#include <QTimer>

namespace rb::view {

namespace {

const QString Shrink = QStringLiteral("縮小");
const QString OneToOne = QStringLiteral("1 : 1");
constexpr double ZoomFactor = 0.45;

// The system's information-background colour, the designed background of the window and
// its viewport.
QColor infoBackground(const QWidget *w) { return w->palette().color(QPalette::ToolTipBase); }

}  // namespace

FrmKakudai::FrmKakudai(MessageSink &messages) : QWidget(nullptr), m_dispatch(messages, this) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString());
  setFont(ProgramFont(9));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, infoBackground(this));
  setPalette(pal);
  // The designed client area; no code moves the window.
  setGeometry(TwRect(300, 465, 5040, 4650));

  Picture1 = new PictureBox(this);
  Picture1->setBackColor(infoBackground(this));
  Picture2 = new PictureBox(Picture1->Inside());
  Picture2->setBackColor(palette().color(QPalette::Base));
  Picture2->setBorderStyle(PictureBox::Border::None);
  ImageKakudai = new ImageBox(Picture1->Inside());
  ImageKakudai->hide();
  VScroll1 = new ScrollBar(Qt::Vertical, this);
  HScroll1 = new ScrollBar(Qt::Horizontal, this);
  CmdZoom = new CommandButton(Shrink, this);
  CmdClose = new CommandButton(QStringLiteral("閉じる"), this);

  connect(CmdZoom, &CommandButton::Click, this, &FrmKakudai::CmdZoom_Click);
  connect(CmdClose, &CommandButton::Click, this, &FrmKakudai::CmdClose_Click);
  connect(HScroll1, &ScrollBar::Change, this, &FrmKakudai::HScroll1_Change);
  connect(VScroll1, &ScrollBar::Change, this, &FrmKakudai::VScroll1_Change);
}

void FrmKakudai::Form_Load() {
  m_dispatch.trapped([&] {
    // The layout numbers below are pixels, so the scale is set before anything is placed.
    SetScaleMode(this, ScaleMode::Pixels);
    // The outer size, 8000 × 8500 twips; the frame is not known before the first show.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize();
    resize(Px(8000) - frame.width(), Px(8500) - frame.height());
    Picture1->setScaleMode(ScaleMode::Pixels);
    Picture1->Move(0, 0, 510, 500);
    // Everything else is placed from the viewport's edges, so changing its size above moves the
    // bars and buttons with it.
    const double left = Picture1->Left(), top = Picture1->Top();
    const double width = Picture1->Width(), height = Picture1->Height();
    MoveScaled(VScroll1, left + width, top, 16, height);
    MoveScaled(HScroll1, left, top + height, width, 16);
    const QRectF bar = ScaledGeometry(HScroll1);
    const float buttonTop = float(bar.y() + bar.height());
    const float buttonWidth = float(width / 8);
    // For a width of 510 each button is 63.75 wide: this one starts at 398.5 and the next at
    // 462.25, ending at 526, flush with the outer edge of the vertical bar.
    MoveScaled(CmdZoom, float((width + 16) - width / 4), buttonTop, buttonWidth, 24);
    MoveScaled(CmdClose, float((width + 16) - width / 8), buttonTop, buttonWidth, 24);
    ImageKakudai->hide();
    ImageKakudai->setStretch(false);
    Picture2->setBorderStyle(PictureBox::Border::None);
    Picture2->Move(0, 0, ImageKakudai->Width(), ImageKakudai->Height());
  });
}

// Call this before painting: PaintPicture is given the canvas's scale size, so a picture painted
// first would be fitted to the old size.
void FrmKakudai::setCanvasSize(double width, double height) {
  Picture2->setWidth(width);
  Picture2->setHeight(height);
}

void FrmKakudai::ShowPicture(const Picture &picture, const QString &fileName) {
  // Kept beyond this call because SetScroll names the file in its overflow failure, also when a
  // later zoom click runs it.
  m_fileName = fileName;
  // Refused before the image box or canvas is touched, so an earlier picture stays on show.
  if (picture.isNull())
    throw Failure(
        Failure::InvalidPicture,
        QStringLiteral("ファイル「%1」を拡大できません：表示している画像がありません").arg(fileName));
  ImageKakudai->setPicture(picture);
  setCanvasSize(ImageKakudai->Width(), ImageKakudai->Height());
  Picture2->PaintPicture(picture, 0, 0, Picture2->ScaleWidth(), Picture2->ScaleHeight());
  // An earlier picture may have been left shrunk. The flag and the caption are reset together,
  // because CmdZoom_Click decides by the flag alone.
  m_shrunk = false;
  CmdZoom->setCaption(Shrink);
  SetScroll();
}

void FrmKakudai::SetScroll() {
  // Each bar: hidden when the canvas fits that way (its range untouched), otherwise
  // shown with a range of the overhang and steps of a hundredth and a tenth of it.
  auto fit = [this](ScrollBar *bar, double canvas, double viewport, const QString &side) {
    // A canvas 1200 high in a viewport 500 high gives d = 700, a small step of 8 and a large step
    // of 71. The added 1 keeps both steps above zero for short ranges.
    const qint32 d = RoundToInt32(canvas - viewport, QStringLiteral("スクロールの範囲"));
    if (d <= 0) {
      bar->hide();
      return;
    }
    bar->show();
    // With a viewport 500 high, the tallest canvas that passes is 33267 pixels. Height is fitted
    // first, so a canvas too tall fails before the horizontal bar is adjusted.
    if (d > 32767)
      throw Failure(
          Failure::Overflow,
          QStringLiteral("ファイル「%1」の画像は%2が %3 ピクセルあり、拡大表示ではスクロールしきれません"
                         "（スクロールできるのは %4 ピクセルまでです）")
              .arg(m_fileName, side)
              .arg(canvas)
              .arg(viewport + 32767));
    bar->setMax(d);
    bar->setSmallChange(bar->Max() / 100 + 1);
    bar->setLargeChange(bar->Max() / 10 + 1);
  };
  fit(VScroll1, Picture2->Height(), Picture1->Height(), QStringLiteral("高さ"));
  fit(HScroll1, Picture2->Width(), Picture1->Width(), QStringLiteral("幅"));
}

void FrmKakudai::CmdZoom_Click() {
  m_dispatch.untrapped([&] {
    const Picture &picture = ImageKakudai->Picture();
    // The button offers the other size: "縮小" at the picture's own size, "1 : 1" shrunk.
    const bool shrink = !m_shrunk;
    const double factor = shrink ? ZoomFactor : 1.0;
    setCanvasSize(float(ImageKakudai->Width() * factor), float(ImageKakudai->Height() * factor));
    Picture2->PaintPicture(picture, 0, 0, Picture2->ScaleWidth(), Picture2->ScaleHeight());
    m_shrunk = shrink;
    CmdZoom->setCaption(shrink ? OneToOne : Shrink);
    // Where a value changes, its Change moves the canvas back to the edge.
    if (HScroll1->setValue(0)) HScroll1_Change();
    if (VScroll1->setValue(0)) VScroll1_Change();
    SetScroll();
  });
}

void FrmKakudai::CmdClose_Click() { emit Unload(); }

// A value of 120 puts the canvas's left edge at -120, so the picture's column 120 appears at the
// viewport's left edge.
void FrmKakudai::HScroll1_Change() { Picture2->setLeft(-HScroll1->Value()); }
void FrmKakudai::VScroll1_Change() { Picture2->setTop(-VScroll1->Value()); }

// The outer size is set before the first show, when the frame is not known yet.
void FrmKakudai::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The correction is made once; showing the window again leaves its size alone.
  if (m_sizedWithFrame) return;
  m_sizedWithFrame = true;
  // The zero timer defers the measurement until control returns to the event loop, when the frame
  // may be known. Passing this as context drops the call if the window is destroyed first.
  QTimer::singleShot(0, this, [this] {
    const QSize frame = frameGeometry().size() - size();
    if (frame.width() > 0 || frame.height() > 0) resize(Px(8000) - frame.width(), Px(8500) - frame.height());
  });
}

// The close box unloads the window like its button.
void FrmKakudai::closeEvent(QCloseEvent *event) {
  event->accept();
  // The signal comes last because its receiver may unload the window at once.
  emit Unload();
}

}  // namespace rb::view
