#pragma once
// Authored texts, one per language, shown once on the label of the object on
// the first frame for the selector's language. A language without an entry
// leaves the label as authored. The translators below derive from it and only
// differ in their authoring-time defaults.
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

class LanguageTextSet : public platform::core::Component {
 public:
  struct LanguageField {
    LanguageSelector::Language language = LanguageSelector::Chinese;
    std::string explain;
  };

  std::vector<LanguageField> fields;

  // Sets the text of the entry for `language`; no entry, no change.
  void SetField(LanguageSelector::Language language, const std::string& value);

  void OnFirstFrame() override;

 protected:
  // One "undefined" entry per language of the selector's list; before any
  // selector exists, `fallback` (may be empty).
  void ResetFields(const std::vector<LanguageField>& fallback);

 private:
  platform::core::Ref<platform::ui::Label> text;
};

}  // namespace game::localisation
