#include "Controls.h"

#include "Twips.h"

#include <QFontDatabase>

namespace rb {

void MoveTw(QWidget *control, double left, double top, double width, double height) {
  control->setGeometry(TwRect(left, top, width, height));
}

// The design face first, then Japanese faces; only the first one installed is handed to
// Qt, as every face that is asked for and missing costs a font-configuration search.
QStringList JapaneseFamilies(const QStringList &wanted) {
  // The installed names, read once: asking by name would resolve each missing one
  // through the font configuration first.
  static const QStringList installed = QFontDatabase::families();
  for (const QString &family : wanted)
    if (installed.contains(family, Qt::CaseInsensitive)) return {family};
  return wanted;
}

QFont ProgramFont(double points, bool bold) {
  static const QStringList families = JapaneseFamilies(
      {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
       QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
       QStringLiteral("IPAGothic")});
  QFont f;
  f.setFamilies(families);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

TextBox::TextBox(QWidget *parent) : QLineEdit(parent) {}

Label::Label(const QString &caption, QWidget *parent) : QLabel(caption, parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

void Label::setCaption(const QString &caption) {
  setText(caption);
  fitToText();
}

void Label::setAutoSize(bool on) {
  m_autoSize = on;
  fitToText();
}

// An auto-sized label takes its text's size; any other label widens only when its text
// would be cut (the fallback faces run wider than the design font). A right-aligned
// label keeps its right edge, a centred one its centre.
void Label::fitToText() {
  const QSize hint = sizeHint();
  if (!m_autoSize && (wordWrap() || hint.width() <= width())) return;
  const QRect g = geometry();
  const int w = hint.width();
  const int h = m_autoSize ? hint.height() : g.height();
  int x = g.x();
  if (alignment() & Qt::AlignRight)
    x = g.right() + 1 - w;
  else if (alignment() & Qt::AlignHCenter)
    x = g.center().x() - w / 2;
  setGeometry(x, g.y(), w, h);
}

void Label::setForeColor(const QColor &color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
}

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { m_click.raiseByUser(); });
}

Frame::Frame(QWidget *parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
}

}  // namespace rb
