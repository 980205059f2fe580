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
    "$tool" generate "$2" "$3" "$1.txt" $made || echo "$1.txt not made"
  fi
  if [ -f "$1.txt" ]; then made="$made $1.txt"; fi
}
wanted="$*"
run spanish1 words_es.txt 1
for n in 2 3 4 5 6 7; do
  run english$n words_en.txt $n
  run french$n words_fr.txt $n
  if [ $n = 2 ]; then run spanish2 words_es.txt 2; fi
done
