# The browser build's libraries: each one built from its Debian source package
# by scripts/web-libraries into CITYGAME_WEB_PREFIX, offered under the same
# target names the desktop build takes from the system, so the folders'
# CMakeLists read the same on both platforms.
set(CITYGAME_WEB_PREFIX "" CACHE PATH "Install prefix of the browser libraries (scripts/web-libraries)")
if(NOT EXISTS "${CITYGAME_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "CITYGAME_WEB_PREFIX does not hold the browser libraries: run scripts/web-build")
endif()
set(_web_include "${CITYGAME_WEB_PREFIX}/include")
set(_web_lib "${CITYGAME_WEB_PREFIX}/lib")

function(citygame_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${_web_lib}/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

find_package(Threads REQUIRED)
citygame_web_library(SQLite::SQLite3 INCLUDES "${_web_include}" LIBS sqlite3)
citygame_web_library(ZLIB::ZLIB INCLUDES "${_web_include}" LIBS z)
citygame_web_library(glm::glm INCLUDES "${_web_include}")
citygame_web_library(PkgConfig::BULLET INCLUDES "${_web_include}/bullet"
  LIBS BulletDynamics BulletCollision LinearMath)
citygame_web_library(PkgConfig::SDL2 INCLUDES "${_web_include};${_web_include}/SDL2" LIBS SDL2)
citygame_web_library(PkgConfig::PUGIXML INCLUDES "${_web_include}" LIBS pugixml)
citygame_web_library(PkgConfig::PCRE2 INCLUDES "${_web_include}" LIBS pcre2-8)
citygame_web_library(CLI11::CLI11 INCLUDES "${_web_include}")
citygame_web_library(citygame_recast INCLUDES "${_web_include}/recastnavigation"
  LIBS DetourCrowd Detour Recast)
# GL is the browser's WebGL 2, reached through the GLES 3 headers.
citygame_web_library(citygame_gl OPTIONS "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")

# stb: the headers from libstb-dev, the implementations compiled here (the
# desktop takes them from Debian's compiled library).
add_library(citygame_stb_impl STATIC "${PROJECT_SOURCE_DIR}/cmake/web/StbImplementation.c")
target_include_directories(citygame_stb_impl SYSTEM PRIVATE "${_web_include}/stb")
add_library(citygame_stb INTERFACE)
target_include_directories(citygame_stb SYSTEM INTERFACE "${_web_include}/stb")
target_link_libraries(citygame_stb INTERFACE citygame_stb_impl)

# Standard headers the browser's libc++ lacks under their C++20 names.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web/include")
