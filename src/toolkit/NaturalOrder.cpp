#include "NaturalOrder.h"

#include "AsciiFold.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rb {

namespace {

inline bool isDigit(unsigned char c) { return static_cast<unsigned>(c - '0') < 10u; }

inline int sign(long long v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

// Three keys, each deciding only when the ones before tie: the names as runs of digits
// (by value) and single folded bytes; then the leading zeros of the first number that
// differs in them (fewer first); then the raw bytes, so "IMG_1.JPG" < "img_1.jpg".
int NaturalCompare(const QByteArray &a, const QByteArray &b) {
  auto p = reinterpret_cast<const unsigned char *>(a.constData());
  auto q = reinterpret_cast<const unsigned char *>(b.constData());
  const unsigned char *const pe = p + a.size(), *const qe = q + b.size();
  int zeros = 0;
  while (p < pe && q < qe) {
    if (isDigit(*p) && isDigit(*q)) {
      const unsigned char *pz = p, *qz = q;
      while (p < pe && *p == '0') ++p;
      while (q < qe && *q == '0') ++q;
      const long long zp = p - pz, zq = q - qz;
      const unsigned char *pd = p, *qd = q;
      while (p < pe && isDigit(*p)) ++p;
      while (q < qe && isDigit(*q)) ++q;
      const long long lp = p - pd, lq = q - qd;
      if (lp != lq) return sign(lp - lq);
      if (const int r = std::memcmp(pd, qd, static_cast<size_t>(lp))) return sign(r);
      if (!zeros) zeros = sign(zp - zq);
      continue;
    }
    // A digit against any other byte: byte order, which keeps numbers between the
    // punctuation below '0' and the letters above '9'.
    const unsigned char c = FoldAscii(*p), d = FoldAscii(*q);
    if (c != d) return c < d ? -1 : 1;
    ++p;
    ++q;
  }
  if (p < pe) return 1;
  if (q < qe) return -1;
  if (zeros) return zeros;
  const qsizetype n = qMin(a.size(), b.size());
  if (const int r = std::memcmp(a.constData(), b.constData(), static_cast<size_t>(n))) return sign(r);
  return sign(a.size() - b.size());
}

namespace {

// The first key of NaturalCompare as bytes: folded bytes as they are, a run of digits as
// '0', the count of its significant digits in two bytes, those digits. No folded byte
// outside a run is a digit, so a '0' always starts a run, the runs of equal keys line up,
// and a run meets other bytes in the place a digit would.
constexpr qsizetype MaxRun = 0xFFFF;

bool appendKey(const QByteArray &name, std::vector<unsigned char> &keys) {
  size_t used = keys.size();
  keys.resize(used + 3 * size_t(name.size()) + 3);  // a lone digit grows to 4 bytes
  unsigned char *out = keys.data() + used;
  auto p = reinterpret_cast<const unsigned char *>(name.constData());
  const unsigned char *const pe = p + name.size();
  while (p < pe) {
    if (!isDigit(*p)) {
      *out++ = FoldAscii(*p++);
      continue;
    }
    while (p < pe && *p == '0') ++p;
    const unsigned char *digits = p;
    while (p < pe && isDigit(*p)) ++p;
    const qsizetype n = p - digits;
    if (n > MaxRun) return false;
    *out++ = '0';
    *out++ = static_cast<unsigned char>(n >> 8);
    *out++ = static_cast<unsigned char>(n & 0xFF);
    std::memcpy(out, digits, size_t(n));
    out += n;
  }
  keys.resize(size_t(out - keys.data()));
  return true;
}

}  // namespace

void NaturalSort(std::vector<QByteArray> &names) {
  // The first 16 bytes of each key, zero-padded, as two big-endian numbers decide most
  // comparisons without touching the keys: names of one camera share long beginnings.
  struct Item {
    std::uint64_t head[2];
    std::uint32_t offset, length, index;
  };
  auto headOf = [](const unsigned char *key, size_t length, std::uint64_t(&head)[2]) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, key, std::min<size_t>(length, 16));
    for (int h = 0; h < 2; ++h) {
      head[h] = 0;
      for (int i = 0; i < 8; ++i) head[h] = head[h] << 8 | bytes[8 * h + i];
    }
  };
  std::vector<unsigned char> keys;
  std::vector<Item> items;
  items.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const size_t offset = keys.size();
    if (!appendKey(names[i], keys) || keys.size() > UINT32_MAX) {
      std::sort(names.begin(), names.end(), NaturalLess);
      return;
    }
    items.push_back({{0, 0}, std::uint32_t(offset), std::uint32_t(keys.size() - offset), std::uint32_t(i)});
  }
  const unsigned char *const k = keys.data();
  for (Item &item : items) headOf(k + item.offset, item.length, item.head);
  std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
    // Zero padding sorts a key before any longer key it begins, as the full comparison
    // does; where the heads tie, the full comparison decides.
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    if (const int r = std::memcmp(k + a.offset, k + b.offset, std::min(a.length, b.length))) return r < 0;
    if (a.length != b.length) return a.length < b.length;
    return NaturalCompare(names[a.index], names[b.index]) < 0;  // the later keys decide
  });
  std::vector<QByteArray> sorted;
  sorted.reserve(names.size());
  for (const Item &item : items) sorted.push_back(std::move(names[item.index]));
  names.swap(sorted);
}

}  // namespace rb
