#!/bin/sh
# Runs the fuzz targets of tests/fuzz (libFuzzer, address and undefined-behaviour sanitizers),
# each for SECONDS (default 60), seeded from the real files of a built game directory.
#
#   sh scripts/fuzz.sh [SECONDS] [TARGET...]      (targets: fuzz_level_set ... ; default all)
#
# Environment:
#   QV_FUZZ_GAME_DIR  built game directory the seeds and running state come from (default build/game,
#                     which the normal build makes)
#   QV_FUZZ_BUILD     clang build directory (default build-fuzz; configured and built here)
#   QV_FUZZ_JOBS      targets run at the same time (default 1)
#   QV_FUZZ_RUNS      also stop a target after this many executions (default: time only)
#   QV_FUZZ_SEED      libFuzzer's random seed (default: a new one each run)
#   QV_FUZZ_CORPUS    where each target's grown corpus is kept between runs (default
#                     $QV_FUZZ_BUILD/corpus); "none" runs on the seeds only and keeps nothing
# Each target's log is $QV_FUZZ_BUILD/fuzz-logs/TARGET.log; an input that breaks a property or
# crashes is saved as $QV_FUZZ_BUILD/fuzz-findings/TARGET/crash-*; rerun it with
#   QV_FUZZ_GAME_DIR=... $QV_FUZZ_BUILD/fuzz/TARGET FILE
# Exits 1 when any target found something.
set -eu
cd "$(dirname "$0")/.."
root="$(pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
build="${QV_FUZZ_BUILD:-build-fuzz}"
game="${QV_FUZZ_GAME_DIR:-build/game}"
case "$game" in /*) ;; *) game="$root/$game" ;; esac
case "$build" in /*) ;; *) build="$root/$build" ;; esac
jobs="${QV_FUZZ_JOBS:-1}"
runs="${QV_FUZZ_RUNS:--1}"
corpus_root="${QV_FUZZ_CORPUS:-$build/corpus}"
all="fuzz_level_set fuzz_saved_game fuzz_score_table fuzz_model_3do fuzz_config_ini fuzz_ini_file
fuzz_language fuzz_theme_ini fuzz_zip_entry fuzz_music_module fuzz_wav_sample fuzz_texture fuzz_font"
targets="${*:-$all}"

if [ ! -f "$game/data/level/english.lvl" ]; then
  echo "fuzz.sh: no built game in $game: build the game first (cmake --build build) or set QV_FUZZ_GAME_DIR" >&2
  exit 2
fi
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_FUZZ=ON -DQV_TESTS=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j"$(nproc)"

# The real files each target starts from (relative to the game directory); the targets add the
# inputs they make from real files themselves (saved games, score tables, archives).
seeds_of() {
  case "$1" in
    fuzz_level_set) echo "data/level/*.lvl" ;;
    fuzz_saved_game) echo "" ;;
    fuzz_score_table) echo "" ;;
    fuzz_model_3do) echo "data/gfx/theme*/3d/*.3do data/gfx/2d/*.3do" ;;
    fuzz_config_ini) echo "config.ini game.ini" ;;
    fuzz_ini_file) echo "data/font.ini game.ini" ;;
    fuzz_language) echo "data/text_*.txt data/credit_*.txt" ;;
    fuzz_theme_ini) echo "data/gfx/theme*/theme.ini" ;;
    fuzz_zip_entry) echo "" ;;
    fuzz_music_module) echo "data/sfx/*.zik" ;;
    fuzz_wav_sample) echo "data/sfx/*.wav" ;;
    fuzz_texture) echo "data/gfx/theme*/texture/*.png data/gfx/2d/p*.png data/gfx/2d/selection.png data/gfx/2d/logo.png" ;;
    fuzz_font) echo "data/gfx/theme*/*.ttf data/DejaVuSans-Bold.ttf" ;;
    *) echo "fuzz.sh: unknown target $1" >&2; exit 2 ;;
  esac
}

# Seeds, throwaway corpora and the targets' scratch directories (TMPDIR) live in one directory,
# on a memory file system where there is one, removed at the end even when a target crashed.
tmp_base="/tmp"
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp_base="/dev/shm"
scratch_root="$(mktemp -d "$tmp_base/qvfuzz-run-XXXXXX")"
trap 'rm -rf "$scratch_root"' EXIT INT TERM
mkdir -p "$build/fuzz-logs"

run_one() {
  t="$1"
  seeds="$scratch_root/seeds-$t"
  mkdir -p "$seeds"
  for pattern in $(seeds_of "$t"); do
    for f in "$game"/$pattern; do [ -f "$f" ] && cp "$f" "$seeds/"; done
  done
  if [ "$corpus_root" = none ]; then corpus="$scratch_root/corpus-$t"; else corpus="$corpus_root/$t"; fi
  findings="$build/fuzz-findings/$t"
  fuzz_tmp="$scratch_root/tmp-$t"
  mkdir -p "$corpus" "$findings" "$fuzz_tmp"
  # SDL_ttf asks for a surface of negative size when a damaged font's metrics say so; in the
  # game's build the allocation returns null and the text is not drawn, so it does here too.
  asan="${ASAN_OPTIONS:-}"
  [ "$t" = fuzz_font ] && asan="allocator_may_return_null=1${asan:+:$asan}"
  # -close_fd_mask=2: the game's own one-line messages for refused files stay quiet; libFuzzer,
  # the sanitizers and the targets' property checks (standard output) still report.
  ASAN_OPTIONS="$asan" QV_FUZZ_GAME_DIR="$game" QV_FUZZ_MAKE_SEEDS="$seeds" TMPDIR="$fuzz_tmp" SDL_AUDIODRIVER=dummy \
    "$build/fuzz/$t" -max_total_time="$seconds" -runs="$runs" -timeout=30 -close_fd_mask=2 ${QV_FUZZ_SEED:+-seed=$QV_FUZZ_SEED} \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$seeds" >"$build/fuzz-logs/$t.log" 2>&1
}

summary() {
  t="$1"; status="$2"
  log="$build/fuzz-logs/$t.log"
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)"
  line="$(grep -E '^#[0-9]+' "$log" | tail -n1 || true)"
  cov="$(echo "$line" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')"
  ft="$(echo "$line" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')"
  if [ "$status" -eq 0 ]; then result="nothing found"; else result="FOUND (status $status): see $log"; fi
  printf '%-18s executions %-9s cov %-6s ft %-7s %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
}

failed=0
set -- $targets
while [ $# -gt 0 ]; do
  batch=""
  i=0
  while [ $# -gt 0 ] && [ "$i" -lt "$jobs" ]; do
    run_one "$1" &
    batch="$batch $1:$!"
    shift
    i=$((i + 1))
  done
  for entry in $batch; do
    status=0
    wait "${entry#*:}" || status=$?
    summary "${entry%%:*}" "$status"
    [ "$status" -eq 0 ] || failed=1
  done
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: a target found something (inputs in $build/fuzz-findings)" >&2
  exit 1
fi
