#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace rb {

// A file list's pattern: wildcards ("*", "?") joined by ";", matched against a whole
// name case-insensitively ("*.jpg" lists IMG_0001.JPG). An empty pattern matches all.
class WildcardPattern {
 public:
  explicit WildcardPattern(const QString &pattern = QString());
  bool matches(const QByteArray &nativeName) const;

 private:
  std::vector<QByteArray> m_parts;  // UTF-8, ASCII letters folded
};

}  // namespace rb
