/*
 * Picks the authored picture for the selector's language and assigns it to the object's image
 * once, on the first frame.
 */
#include "game/localisation/LanguageTexture.h"

#include "game/localisation/LanguageEntry.h"
#include "platform/core/GameObject.h"

namespace game::localisation {

void LanguageTexture::Describe(platform::core::TypeBuilder<LanguageTexture>& t) {
  t.Name("LanguageTexture");
}

void LanguageTexture::SetField(LanguageSelector::Language language, platform::core::ImagePtr texture) {
  if (LanguageField* f = EntryFor(fields, language)) f->texture = std::move(texture);
}

void LanguageTexture::OnFirstFrame() {
  img = platform::core::RefTo(GetComponent<platform::ui::Image>());
  platform::ui::Image* image = img.get();
  if (!image) return;
  // A matching entry is assigned even when its texture was never set; only a missing entry keeps
  // the authored sprite.
  if (LanguageField* f = EntryFor(fields, LanguageSelector::Instance().language)) image->sprite = f->texture;
}

}  // namespace game::localisation
