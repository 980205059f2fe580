#!/bin/sh
# Generates the level sets made from the word sources (data/level/words_*.txt). A set that is
# already there is made again by the command written at its top (the record of how it was
# made); a new one as a link of its language's chain: it avoids the codes of the hand-made sets
# and the codes (and where its themes allow, the words) of the sets of its language made before
# it. Codes are drawn from a stream of each language, and the build's check makes sure they are
# unique across all sets. Usage: sh scripts/generate-levels.sh [BUILD] [SET...]  (default: every set)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
tool=$build/quorvane-levels
cd "$root/data/level"
run() {  # run SET WORDS SEED
  if [ -z "$wanted" ] || echo " $wanted " | grep -q " $1 "; then
    echo "== $1.txt"
    if [ -f "$1.txt" ]; then
      # shellcheck disable=SC2046  # the recorded command's words, file names without spaces
      "$tool" $(sed -n '2s/^;   quorvane-levels //p' "$1.txt") || echo "$1.txt not made"
    else
      "$tool" generate "$2" "$3" "$1.txt" $made || echo "$1.txt not made"
    fi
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
