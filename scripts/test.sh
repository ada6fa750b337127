#!/usr/bin/env bash
# Builds Renbanker with both platform layers, build/ (the Unix files) and build-portable/
# (the portable ones, Qt only), runs every test of each headless (offscreen platform) and
# the format check, and ends with CTest's summary of each. Exits non-zero if anything failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
"$root/scripts/build.sh" --portable

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
for tree in build build-portable; do
  echo "== tests: $tree"
  (cd "$root/$tree" && ctest --output-on-failure -j "$(nproc)" --timeout 600) 2>&1 | tee "$logs/$tree" ||
    status=1
done
echo "== format check"
"$root/scripts/check-format.sh" && echo "every source matches .clang-format" || status=1

for tree in build build-portable; do
  echo
  echo "== summary: $tree"
  sed -n '/% tests passed/,$p' "$logs/$tree"
done
exit $status
