#!/bin/sh
# Builds the Debian packages (quorvane, quorvane-data) from the committed tree, as from a clean
# checkout, with dpkg-buildpackage -us -uc -b, then checks them with lintian. The .deb files,
# .buildinfo and .changes land in OUT (default: build-deb/ in the repository).
#   sh scripts/package.sh [OUT]
# DEB_BUILD_OPTIONS passes through (nocheck skips the tests run during the build; parallel=N).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-deb}" && cd "${1:-$root/build-deb}" && pwd)
sh "$root/scripts/install-deps.sh"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=2}"
# The shared compiler cache, when there is one, speeds up builds after the first.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
# A fixed place for the checkout, so that the compiler cache recognises the next build's
# commands (their paths are part of them); one package build at a time per OUT.
work="$out/.work"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
git -C "$root" archive --prefix=quorvane/ HEAD | tar -x -C "$work"
(cd "$work/quorvane" && dpkg-buildpackage -us -uc -b)
for f in "$work"/*.deb "$work"/*.ddeb "$work"/*.buildinfo "$work"/*.changes; do
  [ -e "$f" ] && mv "$f" "$out"/
done
lintian --fail-on error --info "$out"/quorvane_*.changes
echo "packages in $out:"
ls "$out"/*.deb
