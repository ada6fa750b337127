#include "ProgressBar.h"

#include "Failure.h"

#include <QPainter>
#include <QStyleOptionProgressBar>

#include <cmath>

namespace rb {

namespace {

[[noreturn]] void refuse(const QString &what) { throw Failure(Failure::InvalidPropertyValue, what); }

// The style draws integer steps; this many across the bar is finer than any pixel.
constexpr int StyleSteps = 10000;

}  // namespace

ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void ProgressBar::setMin(float value) {
  if (!(value < m_max))
    refuse(QStringLiteral("プログレスバーの最小値 %1 は最大値 %2 より小さくなければなりません")
               .arg(value)
               .arg(m_max));
  m_min = value;
  if (m_value < m_min) m_value = m_min;
  update();
}

void ProgressBar::setMax(float value) {
  if (!(value > m_min))
    refuse(QStringLiteral("プログレスバーの最大値 %1 は最小値 %2 より大きくなければなりません")
               .arg(value)
               .arg(m_min));
  m_max = value;
  if (m_value > m_max) m_value = m_max;
  update();
}

void ProgressBar::setValue(float value) {
  if (!(value >= m_min && value <= m_max))
    refuse(
        QStringLiteral("プログレスバーの値 %1 は %2 から %3 の範囲外です").arg(value).arg(m_min).arg(m_max));
  if (value == m_value) return;
  m_value = value;
  emit valueChanged(value);
  paintNowIfDue();
}

void ProgressBar::setVisible(bool visible) {
  QWidget::setVisible(visible);
  if (visible) Refresh();
}

void ProgressBar::Refresh() {
  if (!isVisible()) return;
  repaint();
  m_sincePaint.start();
}

void ProgressBar::PaintPending() {
  if (m_painted != m_value) Refresh();
}

void ProgressBar::paintNowIfDue() {
  update();  // the event loop paints the last value in any case
  if (m_sincePaint.isValid() && m_sincePaint.elapsed() < PaintInterval) return;
  Refresh();
}

void ProgressBar::paintEvent(QPaintEvent *) {
  QStyleOptionProgressBar option;
  option.initFrom(this);
  option.minimum = 0;
  option.maximum = StyleSteps;
  option.progress = int(std::lround(double(m_value - m_min) / double(m_max - m_min) * StyleSteps));
  option.textVisible = false;
  option.state |= QStyle::State_Horizontal;
  m_painted = m_value;
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
}

}  // namespace rb
