#!/bin/sh
# Renders every model of theme 1 and of the menu scene (data/gfx/2d) through quorvane-view,
# plus the theme as the game frames it (a sample board under its sky and lights) and the menu
# scene, and lays them out with labels in one picture: BUILD/contact-sheet.png.
# Usage: sh scripts/contact-sheet.sh [BUILD_DIR]   (default build; the content must be built)
# Starts its own Xvfb when DISPLAY is unset; installs imagemagick (as root) when montage is missing.
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
gfx="$build/game/data/gfx"
for tool in quorvane-view quorvane-content quorvane-content-preview; do
  [ -x "$build/$tool" ] || { echo "contact-sheet: $build/$tool is missing: build first (cmake --build $build)" >&2; exit 1; }
done
[ -f "$gfx/theme1/3d/fond.3do" ] || { echo "contact-sheet: no content in $gfx: build the game_data target" >&2; exit 1; }

if ! command -v montage >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "contact-sheet: imagemagick is missing -- run scripts/install-deps.sh as root first" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq imagemagick
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
if [ -z "${DISPLAY:-}" ]; then
  fifo="$work/display"; mkfifo "$fifo"
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp -noreset 4>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  display_number="$(head -n1 "$fifo")"
  export DISPLAY=":$display_number"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# One tile per model, turned and lit by the viewer; the label is the file name.
shoot() {  # model textures-directory tile-name
  if ! "$build/quorvane-view" "$1" --textures "$2" --shot "$work/shot.bmp" --size 480x360 --frames 6 >"$work/view.log" 2>&1; then
    echo "contact-sheet: quorvane-view failed on $1:" >&2
    cat "$work/view.log" >&2
    exit 1
  fi
  convert "$work/shot.bmp" "$work/tiles/$3.png"
}
mkdir -p "$work/tiles" "$work/scenes"
for model in "$gfx"/theme1/3d/*.3do; do
  shoot "$model" "$gfx/theme1/texture" "theme1 $(basename "$model" .3do)"
done
for model in "$gfx"/2d/*.3do; do
  shoot "$model" "$gfx/2d" "2d $(basename "$model" .3do)"
done

# The scenes, larger: the sample board from a low and a high camera, the menu at two moments.
"$build/quorvane-content" sample "$work/board.3do" "$gfx/theme1/lettres.ttf"
preview() {  # name arguments...
  name="$1"; shift
  "$build/quorvane-content-preview" "$@" --size 960x720 >"$work/preview.log" 2>&1 || {
    echo "contact-sheet: the preview of $name failed:" >&2; cat "$work/preview.log" >&2; exit 1; }
  convert "$work/shot.bmp" "$work/scenes/$name.png"
}
preview "1 board, play camera" board "$gfx/theme1" "$work/board.3do" "$work/shot.bmp" --camera 20,-45,0.75
preview "2 board, from above" board "$gfx/theme1" "$work/board.3do" "$work/shot.bmp" --camera 160,-80,0.7
preview "3 menu" menu "$gfx/2d" "$work/shot.bmp" --time 0
preview "4 menu, half a pulse later" menu "$gfx/2d" "$work/shot.bmp" --time 32

montage -label '%t' "$work"/tiles/*.png -tile 6x -geometry 320x240+6+6 -background '#202020' -fill '#e0e0e0' \
  -pointsize 14 "$work/models.png"
montage -label '%t' "$work"/scenes/*.png -tile 2x -geometry 960x720+6+6 -background '#202020' -fill '#e0e0e0' \
  -pointsize 18 "$work/scenes.png"
montage -label '%t' "$gfx"/theme1/texture/*.png "$gfx"/2d/*.png -tile 12x -geometry 160x160+4+4 \
  -background '#404040' -fill '#e0e0e0' -pointsize 12 "$work/textures.png"
convert "$work/scenes.png" "$work/models.png" "$work/textures.png" -background "#202020" -gravity center -append +repage -depth 8 \
  "$build/contact-sheet.png"
echo "contact-sheet: $build/contact-sheet.png"
