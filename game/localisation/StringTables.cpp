/*
 * Serves the embedded texts by name, either as a view or as copies handed to the engine.
 */
#include "game/localisation/StringTables.h"

#include "game/localisation/EmbeddedTexts.h"
#include "platform/core/Engine.h"

#include <string>

namespace game::localisation {

std::string_view StringTableText(std::string_view name) {
  for (size_t i = 0; i < kEmbeddedTextCount; ++i) {
    const EmbeddedText& t = kEmbeddedTexts[i];
    // The view points straight into the embedded bytes, and its explicit size means no terminator
    // is needed.
    if (name == t.name) return {reinterpret_cast<const char*>(t.data), t.size};
  }
  return {};
}

void RegisterStringTables(platform::core::Engine& engine) {
  for (size_t i = 0; i < kEmbeddedTextCount; ++i) {
    const EmbeddedText& t = kEmbeddedTexts[i];
    engine.AddText(t.name, std::string(reinterpret_cast<const char*>(t.data), t.size));
  }
}

}  // namespace game::localisation
