#pragma once
// Shows a string-table text on the label of its object, once, on the first
// frame, in the selector's language. With an empty key the label's authored
// text is the key.
//
// Hooks: OnFirstFrame. Expects a label (platform::ui::Label) on its object;
// without one it does nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

#include <string>

namespace game::localisation {

class TextLocalize : public platform::core::Component {
 public:
  std::string localizeKey;
  platform::core::Ref<platform::ui::Label> text;  // the label, taken on the first frame

  void OnFirstFrame() override;

  static void Describe(platform::core::TypeBuilder<TextLocalize>& t);
};

}  // namespace game::localisation
