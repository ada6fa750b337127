#include "Label.h"

namespace rb {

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
  if (!m_autoSize && wordWrap()) return;
  // An empty auto-sized label shows nothing and keeps its anchor edge either way; its
  // size follows with its first text.
  if (!isVisibleTo(window()) || (m_autoSize && text().isEmpty())) {
    m_fitPending = true;
    return;
  }
  m_fitPending = false;
  const QSize hint = sizeHint();
  if (!m_autoSize && hint.width() <= width()) return;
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

void Label::showEvent(QShowEvent *event) {
  if (m_fitPending) fitToText();
  QLabel::showEvent(event);
}

void Label::setForeColor(const QColor &color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
}

}  // namespace rb
