#include "WildcardPattern.h"

#include "AsciiFold.h"

#include <QStringList>

namespace rb {

namespace {

inline bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool hasNonAscii(const QByteArray &s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// "*" and "?" against a whole name; a failed literal after "*" retries one unit further.
// On UTF-8 bytes "?" takes a whole character; names are folded here, patterns before.
template <typename Unit, typename Fold, typename Next>
bool globMatch(const Unit *pat, qsizetype pn, const Unit *s, qsizetype sn, Fold fold, Next next) {
  qsizetype pi = 0, si = 0, starP = -1, starS = 0;
  while (si < sn) {
    if (pi < pn) {
      const Unit pc = pat[pi];
      if (pc == Unit('*')) {
        starP = ++pi;
        starS = si;
        continue;
      }
      if (pc == Unit('?')) {
        ++pi;
        si = next(s, si, sn);
        continue;
      }
      if (pc == fold(s[si])) {
        ++pi;
        ++si;
        continue;
      }
    }
    if (starP < 0) return false;
    pi = starP;
    si = starS = next(s, starS, sn);
  }
  while (pi < pn && pat[pi] == Unit('*')) ++pi;
  return pi == pn;
}

bool matchBytes(const QByteArray &part, const QByteArray &name) {
  return globMatch(
      reinterpret_cast<const unsigned char *>(part.constData()), part.size(),
      reinterpret_cast<const unsigned char *>(name.constData()), name.size(),
      [](unsigned char c) { return FoldAscii(c); },
      [](const unsigned char *s, qsizetype i, qsizetype n) {
        ++i;
        while (i < n && isContinuation(s[i])) ++i;
        return i;
      });
}

// Letters beyond ASCII fold only through Unicode, so such names are decoded first.
bool matchFolded(const QByteArray &part, const QByteArray &name) {
  const QList<uint> p = QString::fromUtf8(part).toCaseFolded().toUcs4();
  const QList<uint> s = QString::fromUtf8(name).toCaseFolded().toUcs4();
  return globMatch(
      p.constData(), p.size(), s.constData(), s.size(), [](uint c) { return c; },
      [](const uint *, qsizetype i, qsizetype) { return i + 1; });
}

}  // namespace

WildcardPattern::WildcardPattern(const QString &pattern) {
  for (const QString &text : pattern.split(QLatin1Char(';'))) {
    const QString part = text.trimmed();
    if (part.isEmpty()) continue;
    // "*.*" lists every file, names without an extension too, as the pattern always has.
    if (part == QLatin1String("*") || part == QLatin1String("*.*")) {
      m_parts.assign(1, QByteArrayLiteral("*"));
      return;
    }
    m_parts.push_back(FoldAscii(part.toUtf8()));
  }
}

bool WildcardPattern::matches(const QByteArray &nativeName) const {
  if (m_parts.empty()) return true;
  for (const QByteArray &part : m_parts)
    if (matchBytes(part, nativeName)) return true;
  if (!hasNonAscii(nativeName)) return false;
  for (const QByteArray &part : m_parts)
    if (hasNonAscii(part) && matchFolded(part, nativeName)) return true;
  return false;
}

}  // namespace rb
