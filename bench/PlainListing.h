#pragma once

#include "toolkit/AsciiFold.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// A folder listed as a file list shows it, written plainly: its regular files (links
// followed) whose names match one of the wildcard patterns, in natural order. The
// baseline of the file list's listing and of the refresh after a rename.
namespace plain {

// As a careful hand-written listing would do it: ASCII folding inline (the program's own
// fold, so both sides fold alike), no allocation while matching or comparing.

inline bool digit(unsigned char c) { return unsigned(c - '0') < 10u; }

inline bool globMatch(const char *p, const char *s) {
  const char *star = nullptr, *retry = nullptr;
  while (*s) {
    if (*p == '*') {
      star = ++p;
      retry = s;
    } else if (*p == '?' || (*p && rb::FoldAscii(*p) == rb::FoldAscii(*s))) {
      ++p;
      ++s;
    } else if (star) {
      p = star;
      s = ++retry;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return !*p;
}

inline int naturalCompare(const std::string &a, const std::string &b) {
  const auto *p = reinterpret_cast<const unsigned char *>(a.data()), *pe = p + a.size();
  const auto *q = reinterpret_cast<const unsigned char *>(b.data()), *qe = q + b.size();
  while (p < pe && q < qe) {
    if (digit(*p) && digit(*q)) {
      while (p < pe && *p == '0') ++p;
      while (q < qe && *q == '0') ++q;
      const unsigned char *ps = p, *qs = q;
      while (p < pe && digit(*p)) ++p;
      while (q < qe && digit(*q)) ++q;
      if (p - ps != q - qs) return p - ps < q - qs ? -1 : 1;
      if (const int r = std::memcmp(ps, qs, size_t(p - ps))) return r;
      continue;
    }
    const int c = rb::FoldAscii(*p), d = rb::FoldAscii(*q);
    if (c != d) return c - d;
    ++p;
    ++q;
  }
  if (p < pe || q < qe) return p < pe ? 1 : -1;
  return a.compare(b);
}

inline size_t plainListing(const std::string &folder, const std::vector<std::string> &patterns) {
  std::vector<std::string> names;
  DIR *dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  while (const dirent *e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st;
      if (::fstatat(::dirfd(dir), e->d_name, &st, 0) != 0) continue;
      type = S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type != DT_REG) continue;
    for (const std::string &p : patterns)
      if (globMatch(p.c_str(), e->d_name)) {
        names.emplace_back(e->d_name);
        break;
      }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(),
            [](const std::string &a, const std::string &b) { return naturalCompare(a, b) < 0; });
  return names.size();
}

}  // namespace plain
