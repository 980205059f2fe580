#!/bin/sh
# Builds the game and its data, then starts it in its game directory (build/game).
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target quorvane game_data
cd build/game
exec ../quorvane "$@"
