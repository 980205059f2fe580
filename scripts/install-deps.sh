#!/bin/sh
# Installs the Debian 12 packages Quorvane builds, runs and tests with (as root; only what is missing).
set -eu
packages="build-essential cmake pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev
libfreetype-dev libmikmod-dev libminizip-dev zlib1g-dev libpng-dev libgl-dev libglu1-mesa-dev
libx11-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core python3
wamerican wfrench wspanish
xvfb xdotool libgl1-mesa-dri x11-utils imagemagick sox clang libclang-rt-14-dev
desktop-file-utils appstream dpkg-dev debhelper lintian"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages:$missing -- run this as root (or install them) first." >&2
  exit 1
fi
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
