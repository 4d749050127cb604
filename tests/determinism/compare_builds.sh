#!/bin/sh
# Runs the same games on two citygame executables built by different
# compilers and fails when their state hashes differ:
#   compare_builds.sh CITYGAME OTHER_CITYGAME RECORDER [FRAMES]
# - the city's first frame for a few seeds (the city as built),
# - the boot scene into the menu and on for 600 frames,
# - a journal of FRAMES frames (default 4000) that RECORDER (record_play_journal) plays
#   through the bot: into the city, a shot, a drive, a walk with the gun.
# Every run gets a fresh data folder. A difference names the run and both
# hashes; the journal is kept (in the working folder) to replay by hand.
set -eu
first=$1
other=$2
recorder=$3
frames=${4:-4000}
work=$(pwd)/compare-builds
rm -rf "$work"
mkdir -p "$work"
failed=0
for exe in "$first" "$other" "$recorder"; do
  [ -x "$exe" ] || { echo "not an executable: $exe"; exit 1; }
done

# Prints the state hash a run ends with ("" when there is none).
hash_of() {
  exe=$1
  shift
  data=$(mktemp -d "$work/data.XXXXXX")
  "$exe" --headless --data-dir "$data" "$@" >"$data.log" 2>&1 || true
  rm -rf "$data"
  sed -n 's/^State hash //p' "$data.log" | tail -n 1
}

compare() {
  what=$1
  shift
  a=$(hash_of "$first" "$@")
  b=$(hash_of "$other" "$@")
  if [ -z "$a" ] || [ "$a" != "$b" ]; then
    echo "DIFFERENT $what: $a (${first}) vs $b (${other}); arguments: $*"
    failed=1
  else
    echo "same $what: $a"
  fi
}

for seed in 1 5 12345; do
  compare "city after one frame, seed $seed" --scene 3 --frames 1 --seed "$seed"
done
compare "boot and menu, 600 frames, seed 3" --frames 600 --seed 3
journal="$work/play.journal"
if "$recorder" "$journal" 7 "$frames" >"$work/record.log" 2>&1; then
  grep -v '^[A-Z]' "$work/record.log" || true
  compare "journal replay, $frames frames, seed 7" --replay "$journal"
else
  cat "$work/record.log"
  echo "the journal could not be recorded"
  failed=1
fi
exit $failed
