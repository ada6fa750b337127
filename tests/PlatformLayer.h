#pragma once

#include <QLatin1String>

// Which platform layer the build holds: "unix" (the OS file), or "portable" (Qt alone,
// with -DRB_PORTABLE_PLATFORM=ON). Set for every test program by add_renbanker_test.
namespace rbtest {

inline bool PortableLayer() { return QLatin1String(RB_PLATFORM_LAYER) == QLatin1String("portable"); }

}  // namespace rbtest

// For a test of names whose bytes are not valid UTF-8: Qt's folder reading passes over
// such names, so the portable layer never lists them. The Unix layer runs it in full.
#define RBTEST_NEEDS_UNDECODABLE_NAMES()                                                        \
  if (rbtest::PortableLayer())                                                                  \
  QSKIP(                                                                                        \
      "the portable platform layer reads folders through Qt, which passes over names that are " \
      "not valid UTF-8")
