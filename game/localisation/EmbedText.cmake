# Writes a C++ source holding text files as byte arrays, so that the game
# carries its string tables inside the binary and runs from any folder.
#   cmake -DOUTPUT=<file.cpp> -DENTRIES="name=path|name=path" -P EmbedText.cmake
string(REPLACE "|" ";" ENTRIES "${ENTRIES}")
set(body "")
set(table "")
set(index 0)
foreach(entry IN LISTS ENTRIES)
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} name)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${entry}" ${from} -1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kText${index}[] = {${bytes}0x00};\n")
  string(APPEND table "    {\"${name}\", kText${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(content "// Generated from the string-table files at build time; do not edit.
#include \"game/localisation/EmbeddedTexts.h\"

namespace game::localisation {
namespace {
${body}}  // namespace

const EmbeddedText kEmbeddedTexts[] = {
${table}};
const size_t kEmbeddedTextCount = ${index};

}  // namespace game::localisation
")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
