#pragma once

#include "toolkit/Failure.h"

#include <QString>

#include <functional>

namespace rbtest {

// How a step ends: the number of the failure it throws (0 when it succeeds) and its
// description.
struct Outcome {
  int number = 0;
  QString description;
};

inline Outcome failureOf(const std::function<void()> &step) {
  try {
    step();
  } catch (const rb::Failure &f) {
    return {f.number(), f.description()};
  }
  return {};
}

}  // namespace rbtest
