#pragma once
// Per-language texts for a plain label (see LanguageTextSet). Its
// authoring-time reset gives one "undefined" entry per language of the
// selector's list, or, before any selector exists, Chinese "ChExplain" then
// English "EnExplain".
#include "game/localisation/LanguageTextSet.h"
#include "platform/core/ComponentType.h"

namespace game::localisation {

class TextTranslator : public LanguageTextSet {
 public:
  static void Describe(platform::core::TypeBuilder<TextTranslator>& t) { t.Name("TextTranslator"); }

  void Reset() {
    ResetFields({{LanguageSelector::Chinese, "ChExplain"}, {LanguageSelector::English, "EnExplain"}});
  }
};

}  // namespace game::localisation
