#!/bin/sh
# Builds everything and runs every test: the normal build (unit, rendering and whole-program
# tests), a short run of every fuzz target, then the unit and rendering tests again in an
# address+undefined sanitizer build.
# Starts its own Xvfb when DISPLAY is unset. Set QV_SKIP_SANITIZE=1 to skip the second build.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs="$(nproc)"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT INT TERM
if [ -z "${DISPLAY:-}" ]; then
  fifo="$(mktemp -u)"; mkfifo "$fifo"
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp -noreset 4>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  display_number="$(head -n1 "$fifo")"; rm -f "$fifo"
  export DISPLAY=":$display_number"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# Every fuzz target (tests/fuzz) for a few seconds on the real files of the game just built, so
# that a parser that crashes or breaks its property again shows here (scripts/fuzz.sh builds
# them with clang in build-fuzz), with a fixed random seed. Set QV_SKIP_FUZZ=1 to skip,
# QV_FUZZ_SECONDS to change the time.
if [ "${QV_SKIP_FUZZ:-0}" != 1 ]; then
  QV_FUZZ_GAME_DIR=build/game QV_FUZZ_CORPUS=none QV_FUZZ_JOBS="$jobs" QV_FUZZ_SEED="${QV_FUZZ_SEED:-1}" \
    sh scripts/fuzz.sh "${QV_FUZZ_SECONDS:-5}"
fi

if [ "${QV_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
  cmake --build build-sanitize -j"$jobs"
  # Leaks are checked where our code runs alone; the GL and X libraries keep memory to exit.
  (cd build-sanitize && ctest --output-on-failure -j"$jobs" -LE "e2e|display")
  (cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs" -L display -LE e2e)
fi
