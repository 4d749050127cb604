#include "game/localisation/TMPTranslator.h"

#include "game/localisation/LanguageEntry.h"
#include "platform/core/GameObject.h"

namespace game::localisation {

void TMPTranslator::Describe(platform::core::TypeBuilder<TMPTranslator>& t) {
  t.Name("TMPTranslator");
}

void TMPTranslator::SetField(LanguageSelector::Language language, const std::string& value) {
  if (LanguageField* f = EntryFor(fields, language)) f->explain = value;
}

// One "undefined" entry per language of the selector's list. Before any
// selector exists there is no list, and the fields are left empty.
void TMPTranslator::Reset() {
  fields.clear();
  if (!LanguageSelector::languageList) return;
  for (LanguageSelector::Language l : *LanguageSelector::languageList) fields.push_back({l, "undefined"});
}

void TMPTranslator::OnFirstFrame() {
  text = platform::core::RefTo(GetComponent<platform::ui::Label>());
  platform::ui::Label* label = text.get();
  if (!label) return;
  if (LanguageField* f = EntryFor(fields, LanguageSelector::Instance().language)) label->SetText(f->explain);
}

}  // namespace game::localisation
