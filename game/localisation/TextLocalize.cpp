/*
 * Turns a key into a label's text in one pass on the first frame; an authored text used as the key
 * is kept in localizeKey before SetText replaces it.
 */
#include "game/localisation/TextLocalize.h"

#include "game/localisation/Localizator.h"
#include "platform/core/GameObject.h"

namespace game::localisation {

void TextLocalize::Describe(platform::core::TypeBuilder<TextLocalize>& t) {
  t.Name("TextLocalize");
}

void TextLocalize::OnFirstFrame() {
  text = platform::core::RefTo(GetComponent<platform::ui::Label>());
  platform::ui::Label* label = text.get();
  if (!label) return;
  if (localizeKey.empty()) localizeKey = label->text();
  label->SetText(Localizator::GetLoc(localizeKey));
}

}  // namespace game::localisation
