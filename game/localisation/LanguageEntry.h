#pragma once
// The entry for a language in a translator's `fields`: always the first
// element whose `language` matches; later duplicates are never used.
#include "game/localisation/LanguageSelector.h"

#include <vector>

namespace game::localisation {

template <class Field>
Field* EntryFor(std::vector<Field>& fields, LanguageSelector::Language language) {
  for (Field& f : fields)
    if (f.language == language) return &f;
  return nullptr;
}

}  // namespace game::localisation
