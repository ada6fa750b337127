#!/usr/bin/env bash
# Builds Renbanker and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "$root/build/src/app/renbanker"
