#include "ProgramFont.h"

#include <QFontDatabase>

namespace rb {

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

}  // namespace rb
