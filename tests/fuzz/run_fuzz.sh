#!/bin/sh
# Builds the string-table import fuzzer with clang (libFuzzer + ASan + UBSan),
# outside the main build, and runs it.
#   tests/fuzz/run_fuzz.sh [seconds]        default 60
# BUILD_DIR (default build-fuzz in the repository root) holds the binary, the
# working corpus and any crash files.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
build=${BUILD_DIR:-$root/build-fuzz}
case "$build" in /*) ;; *) build=$root/$build ;; esac
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$build/obj" "$build/corpus" "$build/crashes"

# The engine core and the XML layer as their CMake lists name them, plus the
# parts of the localisation the import needs.
cmake_sources() {
  sed -n "/add_library($2/,/)/p" "$root/$1/CMakeLists.txt" | grep -o '[A-Za-z0-9_]*\.cpp' | sed "s|^|$1/|"
}
sources="$(cmake_sources platform/core platform_core) $(cmake_sources platform/xml platform_xml)
game/localisation/DeviceLanguage.cpp game/localisation/LanguageSelector.cpp game/localisation/Localizator.cpp
tests/fuzz/StringTableImportFuzz.cpp"
flags="-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
incs="-I$root $(pkg-config --cflags pugixml libpcre2-8)"
# A header newer than the last build rebuilds everything.
stamp="$build/obj/.stamp"
if [ -f "$stamp" ] && [ -n "$(find "$root/platform/core" "$root/platform/xml" "$root/game/localisation" \
    -name '*.h' -newer "$stamp" | head -n 1)" ]; then
  rm -f "$build"/obj/*.o
fi
objs=""
for s in $sources; do
  o="$build/obj/$(echo "$s" | tr '/' '_').o"
  if [ ! -f "$o" ] || [ "$root/$s" -nt "$o" ]; then
    echo "compiling $s"
    # shellcheck disable=SC2086
    $cxx $flags $incs -c "$root/$s" -o "$o"
  fi
  objs="$objs $o"
done
touch "$stamp"
# shellcheck disable=SC2086
$cxx $flags $objs $(pkg-config --libs pugixml libpcre2-8 sqlite3) -o "$build/string_table_fuzz"

cp "$here"/seeds/* "$build/corpus/" 2>/dev/null || true
cp "$root/content/strings/loc.xml" "$build/corpus/seed_loc.xml"
cp "$root/content/strings/user_loc.xml" "$build/corpus/seed_user_loc.xml"
cd "$build/crashes"
exec "$build/string_table_fuzz" -max_total_time="$seconds" -max_len=32768 -timeout=10 -rss_limit_mb=2048 \
  -dict="$here/xml.dict" -print_final_stats=1 "$build/corpus"
