#pragma once

#include <QByteArray>

// The case folding of the lists' order and of their patterns: ASCII letters only, so the
// same names sort and match alike in every locale. The other bytes of UTF-8 names stay
// as they are and keep their code point order.
namespace rb {

inline unsigned char FoldAscii(unsigned char c) {
  return static_cast<unsigned>(c - 'A') < 26u ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

inline QByteArray FoldAscii(QByteArray bytes) {
  for (char &c : bytes) c = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
  return bytes;
}

}  // namespace rb
