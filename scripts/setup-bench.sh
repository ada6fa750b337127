#!/usr/bin/env bash
# Installs what the benchmarks measure against beyond what the program needs: exiftool,
# the figure for scale beside the order of the dates taken (bench_numberorder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
status=$(dpkg-query -W -f='${db:Status-Status}' libimage-exiftool-perl 2>/dev/null || true)
[ "$status" = "installed" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends libimage-exiftool-perl
else
  echo "The benchmarks need exiftool. Install it with:" >&2
  echo "  sudo apt-get install libimage-exiftool-perl" >&2
  exit 1
fi
