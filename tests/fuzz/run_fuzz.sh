#!/bin/sh
# Builds one fuzz target with clang and libFuzzer (AddressSanitizer and UBSan
# on, every game library instrumented) in its own CMake build, and runs it.
#   tests/fuzz/run_fuzz.sh [TARGET] [seconds]     defaults: string_table_fuzz, 60
# TARGET is one of string_table_fuzz, journal_decoder_fuzz,
# localisation_lookup_fuzz, host_answers_fuzz (a bare number as the first
# argument is the seconds for string_table_fuzz). BUILD_DIR (default
# build-fuzz in the repository root) holds the build; its corpus/TARGET
# grows from the target's seeds and crashes/TARGET receives crash files.
# More libFuzzer options can follow in FUZZ_OPTIONS (e.g. "-jobs=4");
# FUZZ_BUILD_JOBS bounds the build's parallel jobs (default: every core).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
target=string_table_fuzz
case "${1:-}" in
  *_fuzz) target=$1; shift ;;
esac
seconds=${1:-60}
build=${BUILD_DIR:-$root/build-fuzz}
case "$build" in /*) ;; *) build=$root/$build ;; esac

CC=${CC_FUZZ:-clang} CXX=${CXX_FUZZ:-clang++} cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCITYGAME_ASAN=ON -DCITYGAME_LIBFUZZER=ON -DCITYGAME_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fno-sanitize-recover=undefined" >/dev/null
cmake --build "$build" --target "$target" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}"

seeds=$(echo "$target" | sed 's/_fuzz$//')
case "$seeds" in
  journal_decoder) seeds=journal ;;
  localisation_lookup) seeds=localisation ;;
esac
corpus=$build/corpus/$target
crashes=$build/crashes/$target
mkdir -p "$corpus" "$crashes"
cp "$here/seeds/$seeds"/* "$corpus/"
dict=""
if [ "$target" = string_table_fuzz ]; then
  cp "$root/content/strings/loc.xml" "$corpus/seed_loc.xml"
  cp "$root/content/strings/user_loc.xml" "$corpus/seed_user_loc.xml"
  dict="-dict=$here/xml.dict"
fi
exe=$(find "$build/tests/fuzz" -maxdepth 1 -name "$target" -type f | head -n 1)
cd "$crashes"
# shellcheck disable=SC2086
exec "$exe" -max_total_time="$seconds" -max_len=32768 -timeout=10 -rss_limit_mb=2048 $dict -print_final_stats=1 \
  ${FUZZ_OPTIONS:-} "$corpus"
