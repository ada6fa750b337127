#!/usr/bin/env bash
# Builds the program (nothing more) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" renbanker
exec "$root/build/src/app/renbanker"
