#include "NumberText.h"

#include "Failure.h"

#include <QLocale>
#include <cfenv>

#include <cmath>
#include <limits>

namespace rb {

double TextToDouble(const QString &text, const QString &what) {
  const QString t = text.trimmed();
  bool ok = false;
  const double v = t.isEmpty() ? 0.0 : QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v))
    throw Failure(Failure::TypeMismatch, QStringLiteral("%1「%2」は数値ではありません").arg(what, text));
  return v;
}

namespace {

template <typename Int>
Int roundTo(double value, const QString &what) {
  const double r = std::nearbyint(value);  // the default rounding mode: halves to even
  if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        r <= static_cast<double>(std::numeric_limits<Int>::max())))
    throw Failure(Failure::Overflow,
                  QStringLiteral("%1がオーバーフローしました（%2 は %3 から %4 の範囲外です）")
                      .arg(what, QString::number(value, 'g', 17))
                      .arg(std::numeric_limits<Int>::min())
                      .arg(std::numeric_limits<Int>::max()));
  return static_cast<Int>(r);
}

}  // namespace

qint16 RoundToInt16(double value, const QString &what) { return roundTo<qint16>(value, what); }
qint32 RoundToInt32(double value, const QString &what) { return roundTo<qint32>(value, what); }

}  // namespace rb
