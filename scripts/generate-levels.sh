#!/bin/sh
# Generates the level sets made from the word sources (data/level/words_*.txt). Each language
# is a chain of its own: a set avoids the codes of the hand-made sets and the codes (and where
# its themes allow, the words) of the sets of its language before it. Codes are drawn from a
# stream of each language, and the build's check makes sure they are unique across all sets.
# Usage: sh scripts/generate-levels.sh [BUILD] [SET...]  (default: every set)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
tool=$build/quorvane-levels
cd "$root/data/level"
run() {  # run SET WORDS SEED
  if [ -z "$wanted" ] || echo " $wanted " | grep -q " $1 "; then
    echo "== $1.txt"
    "$tool" generate "$2" "$3" "$1.txt" $made || echo "$1.txt not made"
  fi
  if [ -f "$1.txt" ]; then made="$made $1.txt"; fi
}
wanted="$*"
made="english.txt french.txt"
for n in 1 2; do run spanish$n words_es.txt $n; done
for language in english:en french:fr; do
  made="english.txt french.txt"
  for n in 2 3 4 5 6 7; do run ${language%:*}$n words_${language#*:}.txt $n; done
done
