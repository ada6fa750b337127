#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// Texts in the tests' own tables: UTF-8 literals as QString, and lists of them.
namespace rbtest {

inline QString S(const char *s) { return QString::fromUtf8(s); }
inline QStringList L(std::initializer_list<const char *> items) {
  QStringList l;
  for (const char *i : items) l << QString::fromUtf8(i);
  return l;
}

}  // namespace rbtest
