#!/usr/bin/env bash
# Installs the Debian packages Renbanker needs to build, test and run.
# Root installs them directly; anyone else is told the exact command and stopped.
set -euo pipefail

packages=(
  g++ cmake ninja-build clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  fonts-ipafont-gothic
  locales
  fusefat exfat-fuse exfatprogs dosfstools trash-cli fuse3 libfuse3-dev pkgconf
  xvfb libxcb1-dev
  openssh-server openssh-client sshfs
  qt6-image-formats-plugins
  libexiv2-dev libheif-dev
  libheif-examples libimage-exiftool-perl
  librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Renbanker needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
