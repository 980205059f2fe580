#!/bin/sh
# Generates the level sets made from the word sources (data/level/words_*.txt) in the order
# they were first made, each avoiding the codes (and where it can the words) of the sets
# before it. Usage: sh scripts/generate-levels.sh [BUILD] [SET...]  (default: every set)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
tool=$build/quorvane-levels
cd "$root/data/level"
made="english.txt french.txt"
run() {  # run SET WORDS SEED
  if [ $# -gt 0 ] && { [ -z "$wanted" ] || echo " $wanted " | grep -q " $1 "; }; then
    echo "== $1.txt"
    "$tool" generate "$2" "$3" "$1.txt" $made
  fi
  made="$made $1.txt"
}
wanted="$*"
for n in 2 3 4 5 6 7; do run english$n words_en.txt $n; done
for n in 2 3 4 5 6 7; do run french$n words_fr.txt $n; done
for n in 1 2; do run spanish$n words_es.txt $n; done
