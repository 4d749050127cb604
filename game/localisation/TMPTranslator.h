#pragma once
// Shows one authored text per language on the rich-text label of its object, once,
// on the first frame, for the selector's language. A language without an
// entry leaves the label as authored.
// The toolkit has one label class for both kinds: a label draws rich-text
// tags when its `richText` is set (the default).
//
// Hooks: OnFirstFrame. Expects a label (platform::ui::Label) on its object;
// without one it does nothing.
#include "game/localisation/LanguageSelector.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

namespace game::localisation {

class TMPTranslator : public platform::core::Component {
 public:
  struct LanguageField {
    LanguageSelector::Language language = LanguageSelector::Chinese;
    std::string explain;
  };

  std::vector<LanguageField> fields;

  // Sets the text of the entry for `language`; no entry, no change.
  void SetField(LanguageSelector::Language language, const std::string& value);
  // The authoring-time defaults (see the .cpp).
  void Reset();

  void OnFirstFrame() override;

  static void Describe(platform::core::TypeBuilder<TMPTranslator>& t);

 private:
  platform::core::Ref<platform::ui::Label> text;
};

}  // namespace game::localisation
