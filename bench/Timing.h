#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// The report every benchmark gives: the program's side and its baseline measured in
// interleaved rounds of the same run, at least MinRounds of each, and the median of the
// rounds' own ratios with the lowest and the highest beside it, so that one noisy round
// decides nothing and the spread is seen.

// Milliseconds that a step takes.
inline double msOf(const std::function<void()> &step) {
  QElapsedTimer t;
  t.start();
  step();
  return double(t.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The fewest rounds of each side a benchmark runs, whatever it is asked for.
constexpr int MinRounds = 7;

// The rounds asked for on the command line at `argv[index]` (`fallback` when not given),
// at least MinRounds.
inline int roundsArgument(int argc, char **argv, int index, int fallback) {
  const int asked = argc > index ? std::atoi(argv[index]) : fallback;
  return std::max(MinRounds, asked);
}

// Both sides of one comparison, one entry per round.
struct Rounds {
  std::vector<double> own, plain;

  // One round: each side once, the side that goes first alternating from round to round,
  // so neither always meets the colder disk or the warmer cache. Each side gives its own
  // milliseconds: what it prepares before its timed part is not counted.
  void take(const std::function<double()> &ownSide, const std::function<double()> &plainSide) {
    if (own.size() % 2) {
      plain.push_back(plainSide());
      own.push_back(ownSide());
    } else {
      own.push_back(ownSide());
      plain.push_back(plainSide());
    }
  }

  std::vector<double> ratios() const {
    std::vector<double> r;
    for (size_t i = 0; i < own.size() && i < plain.size(); ++i)
      r.push_back(plain[i] > 0 ? own[i] / plain[i] : 0);
    return r;
  }
};

// Runs `rounds` rounds of the two sides (see Rounds::take); `before`, when given, prepares
// each round (fresh folders, say) outside the timed parts.
inline Rounds interleaved(int rounds, const std::function<double()> &ownSide,
                          const std::function<double()> &plainSide,
                          const std::function<void(int)> &before = {}) {
  Rounds r;
  for (int i = 0; i < std::max(rounds, MinRounds); ++i) {
    if (before) before(i);
    r.take(ownSide, plainSide);
  }
  return r;
}

// Prints the comparison: each side's median, every round, and the median ratio with the
// lowest and highest round ratio beside it, against the target. True when the median
// ratio meets it.
inline bool reportRounds(const char *what, const char *ownName, const char *plainName, const Rounds &r,
                         double target) {
  const std::vector<double> ratios = r.ratios();
  const double ratio = median(ratios);
  const auto [low, high] = ratios.empty()
                               ? std::pair<double, double>{0, 0}
                               : std::pair<double, double>{*std::min_element(ratios.begin(), ratios.end()),
                                                           *std::max_element(ratios.begin(), ratios.end())};
  std::printf("%s\n", what);
  std::printf("  %-32s %10.2f ms (median)\n", ownName, median(r.own));
  std::printf("  %-32s %10.2f ms (median)\n", plainName, median(r.plain));
  std::printf("  %zu rounds (ms, own/baseline):", ratios.size());
  for (size_t i = 0; i < ratios.size(); ++i) std::printf(" %.1f/%.1f", r.own[i], r.plain[i]);
  std::printf("\n  ratio %.3fx median (lowest %.3fx, highest %.3fx)   target <= %.2fx: %s\n", ratio, low,
              high, target, ratio <= target ? "target met" : "target NOT met");
  return ratio <= target;
}

// The same, for sides gathered apart (each vector in round order).
inline bool reportRounds(const char *what, const char *ownName, const std::vector<double> &own,
                         const char *plainName, const std::vector<double> &plain, double target) {
  return reportRounds(what, ownName, plainName, Rounds{own, plain}, target);
}
