#pragma once
// Per-language texts for a rich-text label (see LanguageTextSet; the toolkit
// has one label class for both kinds: a label draws rich-text tags when its
// `richText` is set, the default). Its authoring-time reset gives one
// "undefined" entry per language of the selector's list, and no entries
// before any selector exists.
#include "game/localisation/LanguageTextSet.h"
#include "platform/core/ComponentType.h"

namespace game::localisation {

class TMPTranslator : public LanguageTextSet {
 public:
  static void Describe(platform::core::TypeBuilder<TMPTranslator>& t) { t.Name("TMPTranslator"); }

  void Reset() { ResetFields({}); }
};

}  // namespace game::localisation
