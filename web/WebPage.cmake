# The browser build's page: the program (citygame.js + .wasm), its preloaded
# files (citygame.data: the CJK font the labels need), and the page around
# it, all in <build>/page. Included from app/CMakeLists.txt in a web build.
set(CITYGAME_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
  "Font preloaded into the page as the game's font (fonts-wqy-microhei)")
# The path the browser build's font search reads (platform/ui/SystemFontsWeb.cpp).
set(_packaged_font "/fonts/citygame-ui.ttc")
set(_page "${CMAKE_BINARY_DIR}/page")
set_target_properties(citygame PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${_page}"
  SUFFIX ".js"
  LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/citygame-pre.js")
target_link_options(citygame PRIVATE
  -O3
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
  -lidbfs.js
  # SDL's browser audio and timers call these JavaScript helpers.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-library-funcs.json"
  "--pre-js=${PROJECT_SOURCE_DIR}/web/citygame-pre.js"
  "--preload-file=${CITYGAME_WEB_FONT}@${_packaged_font}")

# The page itself, copied beside the program.
foreach(file index.html page.css page.js)
  configure_file("${PROJECT_SOURCE_DIR}/web/${file}" "${_page}/${file}" COPYONLY)
endforeach()
