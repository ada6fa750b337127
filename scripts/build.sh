#!/usr/bin/env bash
# Configures and builds Renbanker (Release with debug info), every target unless some
# are named:
#   build.sh [TARGET...]             into build/, with the Unix platform layer
#   build.sh --portable [TARGET...]  into build-portable/, with the portable (Qt only) one
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=build
options=()
if [ "${1:-}" = "--portable" ]; then
  shift
  tree=build-portable
  options=(-DRB_PORTABLE_PLATFORM=ON)
fi
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$root/$tree" "${targets[@]}"
