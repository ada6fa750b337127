#include "SizeText.h"

namespace rb {

QString FileSizeText(qint64 kilobytes) {
  if (kilobytes < 1024) return QString::number(kilobytes) + QStringLiteral("KB");
  // "###.##": at most two decimals, trailing zeros dropped, the point always kept.
  const double mb = static_cast<double>(kilobytes) / 1024.0;
  QString text = QString::number(mb, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  return text + QStringLiteral("MB");
}

}  // namespace rb
