# One INTERFACE target carries the warning flags, the floating-point rules and
# the sanitizer switch; every project target links it.
add_library(citygame_options INTERFACE)
target_compile_options(citygame_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)
# The same seed and input must give the same game whichever compiler built it
# (a journal recorded on the desktop replays on a phone): no fused
# multiply-adds (gcc fuses across statements by default, clang within one
# expression, and only where the target has FMA), no reassociation or other
# value-changing shortcuts.
target_compile_options(citygame_options INTERFACE -ffp-contract=off -fno-fast-math)
target_include_directories(citygame_options INTERFACE ${PROJECT_SOURCE_DIR})
if(CITYGAME_ASAN)
  target_compile_options(citygame_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(citygame_options INTERFACE -fsanitize=address,undefined)
endif()
if(CITYGAME_LIBFUZZER)
  target_compile_options(citygame_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
