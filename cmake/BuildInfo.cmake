# Writes BuildInfo.cpp with the version and the commit the build comes from.
# Run at every build (cmake -P) so the commit is never stale; the file is only
# rewritten when its text changes, so an unchanged commit rebuilds nothing.
# Inputs: SOURCE_DIR, OUTPUT, VERSION.
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --dirty --abbrev=12
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE described
                  RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND described)
    set(commit "${described}")
  endif()
endif()
set(text "// Written by cmake/BuildInfo.cmake at build time.
#include \"platform/core/BuildInfo.h\"

namespace platform::core {
const char* BuildInfo::version() { return \"${VERSION}\"; }
const char* BuildInfo::commit() { return \"${commit}\"; }
}  // namespace platform::core
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
