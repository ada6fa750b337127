/*
 * Splits a head or a tail once into literal stretches and fields, then fills it in for a file by
 * walking those pieces in order. The table of field names decides which braces count as fields.
 * The camera's text is appended as given, so characters a name cannot hold must be replaced
 * beforehand, as CameraInName does.
 */
#include "DateFields.h"

#include "toolkit/BareName.h"

namespace rb::rename {

namespace {

// The width is a minimum and leaves the sign out: 7 at width 2 gives "07", -5 gives "-05", and
// 12345 at width 4 keeps all five digits.
void AppendDigits(QString &to, int value, int width) {
  if (value < 0) {
    to.append(QLatin1Char('-'));
    value = -value;
  }
  char digits[12];
  int count = 0;
  // Digits come out lowest first and are appended backwards below. The test on count lets zero
  // yield one digit.
  for (; count == 0 || value > 0; value /= 10) digits[count++] = char('0' + value % 10);
  for (int pad = width - count; pad > 0; --pad) to.append(QLatin1Char('0'));
  while (count > 0) to.append(QLatin1Char(digits[--count]));
}

}  // namespace

const std::vector<DateFieldName> &DateFieldNames() {
  static const std::vector<DateFieldName> names{
      {DateField::Year, QStringLiteral("{YYYY}"), QStringLiteral("年（4 桁）")},
      {DateField::ShortYear, QStringLiteral("{YY}"), QStringLiteral("年（下 2 桁）")},
      {DateField::Month, QStringLiteral("{MM}"), QStringLiteral("月（2 桁）")},
      {DateField::Day, QStringLiteral("{DD}"), QStringLiteral("日（2 桁）")},
      {DateField::Hour, QStringLiteral("{hh}"), QStringLiteral("時（2 桁、24 時制）")},
      {DateField::Minute, QStringLiteral("{mm}"), QStringLiteral("分（2 桁）")},
      {DateField::Second, QStringLiteral("{ss}"), QStringLiteral("秒（2 桁）")},
      {DateField::Camera, QStringLiteral("{カメラ}"),
       QStringLiteral("カメラの機種（EXIF の Model。名前に使えない文字は「_」、機種のない写真は「不明」）")},
  };
  return names;
}

// For "a{x}{MM}", "{x}" matches no field and stays in the literal, so the pieces are the four
// characters "a{x}" and then the month.
DateFields::DateFields(const QString &text) : m_text(text) {
  const QStringView all(m_text);
  qsizetype literal = 0;  // where the text typed as it stands begins
  for (qsizetype at = all.indexOf(QLatin1Char('{')); at >= 0; at = all.indexOf(QLatin1Char('{'), at + 1)) {
    const qsizetype close = all.indexOf(QLatin1Char('}'), at);
    // With no closing brace from here on, no later opening brace can have one either.
    if (close < 0) break;
    const QStringView token = all.mid(at, close - at + 1);
    for (const DateFieldName &name : DateFieldNames()) {
      if (token != name.token) continue;
      // Pieces keep offsets into m_text rather than views, so they still fit after the object is
      // copied.
      if (at > literal) m_pieces.push_back({false, DateField::Year, literal, at - literal});
      m_pieces.push_back({true, name.field});
      ++m_fields;
      literal = close + 1;
      // The search resumes after a field, but after unmatched braces only one character on:
      // "{{MM}" still yields the month behind a literal "{".
      at = close;
      break;
    }
  }
  if (literal < all.size()) m_pieces.push_back({false, DateField::Year, literal, all.size() - literal});
}

bool DateFields::has(DateField field) const {
  for (const Piece &p : m_pieces)
    if (p.isField && p.field == field) return true;
  return false;
}

QString DateFields::filled(const WallTime &at, const QString &camera) const {
  QString out;
  out.reserve(m_text.size() + 8);
  for (const Piece &p : m_pieces) {
    if (!p.isField) {
      out.append(QStringView(m_text).mid(p.from, p.size));
      continue;
    }
    switch (p.field) {
      case DateField::Year:
        AppendDigits(out, at.year, 4);
        break;
      case DateField::ShortYear:
        // The second remainder keeps a negative year in 0 to 99: -5 becomes 95, while 2024 becomes
        // 24.
        AppendDigits(out, ((at.year % 100) + 100) % 100, 2);
        break;
      case DateField::Month:
        AppendDigits(out, at.month, 2);
        break;
      case DateField::Day:
        AppendDigits(out, at.day, 2);
        break;
      case DateField::Hour:
        AppendDigits(out, at.hour, 2);
        break;
      case DateField::Minute:
        AppendDigits(out, at.minute, 2);
        break;
      case DateField::Second:
        AppendDigits(out, at.second, 2);
        break;
      case DateField::Camera:
        out.append(camera);
        break;
    }
  }
  return out;
}

// Trimming comes first, so a model made only of blanks counts as none.
QString CameraInName(const QString &model, const QString &refusedCharacters) {
  const QString shown = model.trimmed();
  if (shown.isEmpty()) return QStringLiteral("不明");
  return nameCharactersOnly(shown, refusedCharacters, QLatin1Char('_'));
}

}  // namespace rb::rename
