#pragma once
// Shows one authored picture per language on the image of its object, once,
// on the first frame, for the selector's language. A language without an
// entry leaves the image as authored.
//
// Hooks: OnFirstFrame. Expects an image (platform::ui::Image) on its object;
// without one it does nothing.
#include "game/localisation/LanguageSelector.h"
#include "platform/core/Component.h"
#include "platform/core/Image.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

#include <vector>

namespace game::localisation {

class LanguageTexture : public platform::core::Component {
 public:
  struct LanguageField {
    LanguageSelector::Language language = LanguageSelector::Chinese;
    platform::core::ImagePtr texture;
  };

  std::vector<LanguageField> fields;

  // Sets the picture of the entry for `language`; no entry, no change.
  void SetField(LanguageSelector::Language language, platform::core::ImagePtr texture);

  void OnFirstFrame() override;

  static void Describe(platform::core::TypeBuilder<LanguageTexture>& t);

 private:
  platform::core::Ref<platform::ui::Image> img;
};

}  // namespace game::localisation
