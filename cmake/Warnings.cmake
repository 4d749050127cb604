# One INTERFACE target carries the warning flags and the sanitizer switch;
# every project target links it.
add_library(citygame_options INTERFACE)
target_compile_options(citygame_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)
target_include_directories(citygame_options INTERFACE ${PROJECT_SOURCE_DIR})
if(CITYGAME_ASAN)
  target_compile_options(citygame_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(citygame_options INTERFACE -fsanitize=address,undefined)
endif()
