#pragma once
// The text files compiled into the binary (see EmbedText.cmake): the string
// tables "loc" and "user_loc". Internal to this library.
#include <cstddef>

namespace game::localisation {

struct EmbeddedText {
  const char* name;
  const unsigned char* data;
  size_t size;
};

extern const EmbeddedText kEmbeddedTexts[];
extern const size_t kEmbeddedTextCount;

}  // namespace game::localisation
