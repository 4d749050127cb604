/*
 * Picks the authored text for the selector's language and puts it on the object's label once, on
 * the first frame.
 */
#include "game/localisation/LanguageTextSet.h"

#include "game/localisation/LanguageEntry.h"
#include "platform/core/GameObject.h"

namespace game::localisation {

void LanguageTextSet::SetField(LanguageSelector::Language language, const std::string& value) {
  if (LanguageField* f = EntryFor(fields, language)) f->explain = value;
}

void LanguageTextSet::ResetFields(const std::vector<LanguageField>& fallback) {
  fields.clear();
  // The list is absent until a selector has been constructed, so the caller's fallback supplies
  // the entries.
  if (!LanguageSelector::languageList) {
    fields = fallback;
    return;
  }
  for (LanguageSelector::Language l : *LanguageSelector::languageList) fields.push_back({l, "undefined"});
}

void LanguageTextSet::OnFirstFrame() {
  text = platform::core::RefTo(GetComponent<platform::ui::Label>());
  platform::ui::Label* label = text.get();
  if (!label) return;
  // Instance creates a Chinese selector if none is alive.
  if (LanguageField* f = EntryFor(fields, LanguageSelector::Instance().language)) label->SetText(f->explain);
}

}  // namespace game::localisation
