#include "ScrollBar.h"

#include "Failure.h"

#include <QScrollBar>

namespace rb {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_bar(new QScrollBar(orientation, this)) {
  syncBar();
  connect(m_bar, &QScrollBar::valueChanged, this, [this](int barValue) {
    if (m_change.isQuiet()) return;  // the bar follows a value set by code
    const int v = fromBar(barValue);
    if (v == m_value) return;
    m_value = v;
    m_change.raiseByUser();
  });
}

void ScrollBar::resizeEvent(QResizeEvent *) { m_bar->setGeometry(rect()); }

// The Qt bar runs 0 .. |Max - Min| from the Min end.
int ScrollBar::toBar(int value) const { return m_min <= m_max ? value - m_min : m_min - value; }
int ScrollBar::fromBar(int barValue) const { return m_min <= m_max ? m_min + barValue : m_min - barValue; }

void ScrollBar::syncBar() {
  const auto quiet = m_change.quiet();
  m_bar->setRange(0, qAbs(m_max - m_min));
  m_bar->setSingleStep(m_small);
  m_bar->setPageStep(m_large);
  m_bar->setValue(toBar(m_value));
}

void ScrollBar::setMin(int value) {
  m_min = value;
  syncBar();
}

void ScrollBar::setMax(int value) {
  if (value < -32768 || value > 32767)
    throw Failure(Failure::Overflow, QStringLiteral("スクロールバーの最大値 %1 は範囲外です").arg(value));
  m_max = value;
  syncBar();
}

bool ScrollBar::setValue(int value) {
  const int lo = qMin(m_min, m_max), hi = qMax(m_min, m_max);
  if (value < lo || value > hi)
    throw Failure(
        Failure::InvalidPropertyValue,
        QStringLiteral("スクロールバーの値 %1 は %2 から %3 の範囲外です").arg(value).arg(lo).arg(hi));
  if (value == m_value) return false;
  m_value = value;
  syncBar();
  return true;
}

void ScrollBar::setSmallChange(int value) {
  m_small = value;
  syncBar();
}

void ScrollBar::setLargeChange(int value) {
  m_large = value;
  syncBar();
}

}  // namespace rb
