#!/usr/bin/env bash
# Builds Renbanker and runs every test headless (offscreen platform), ending with CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
status=0
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)" --timeout 600) || status=1
"$root/scripts/check-format.sh" || status=1
exit $status
