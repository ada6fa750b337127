#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Milliseconds that a step takes.
inline double msOf(const std::function<void()> &step) {
  QElapsedTimer t;
  t.start();
  step();
  return double(t.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Two sides measured round by round. The ratio is the median of each round's own ratio:
// the two sides of a round meet the same state of the disk, which drifts from round to
// round.
inline void reportRounds(const char *what, const char *ownName, const std::vector<double> &own,
                         const char *plainName, const std::vector<double> &plain, double target) {
  std::vector<double> ratios;
  for (size_t i = 0; i < own.size(); ++i) ratios.push_back(own[i] / plain[i]);
  const double ratio = median(ratios);
  std::printf("%s\n", what);
  std::printf("  %-24s %9.2f ms (median)\n", ownName, median(own));
  std::printf("  %-24s %9.2f ms (median)\n", plainName, median(plain));
  std::printf("  rounds (ms):");
  for (size_t i = 0; i < own.size(); ++i) std::printf(" %.1f/%.1f", own[i], plain[i]);
  std::printf("\n  ratio %.3fx (median of the rounds' ratios)   target <= %.2fx: %s\n", ratio, target,
              ratio <= target ? "target met" : "target NOT met");
}
