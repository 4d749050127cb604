/*
 * Keeps one text per language and copies the entry for the selector's current language to the
 * label on the first frame. A SetField after that changes the entry, not the label.
 */
#include "game/localisation/TextTranslator.h"

#include "game/localisation/LanguageEntry.h"
#include "platform/core/GameObject.h"

namespace game::localisation {

void TextTranslator::Describe(platform::core::TypeBuilder<TextTranslator>& t) {
  t.Name("TextTranslator");
}

void TextTranslator::SetField(LanguageSelector::Language language, const std::string& value) {
  // A language without an entry is skipped; none is added for it.
  if (LanguageField* f = EntryFor(fields, language)) f->explain = value;
}

// One "undefined" entry per language of the selector's list; before any
// selector exists, Chinese "ChExplain" then English "EnExplain".
void TextTranslator::Reset() {
  fields.clear();
  if (LanguageSelector::languageList) {
    for (LanguageSelector::Language l : *LanguageSelector::languageList) fields.push_back({l, "undefined"});
  } else {
    fields.push_back({LanguageSelector::Chinese, "ChExplain"});
    fields.push_back({LanguageSelector::English, "EnExplain"});
  }
}

void TextTranslator::OnFirstFrame() {
  text = platform::core::RefTo(GetComponent<platform::ui::Label>());
  platform::ui::Label* label = text.get();
  if (!label) return;
  // With no entry for the language the label keeps its authored text.
  if (LanguageField* f = EntryFor(fields, LanguageSelector::Instance().language)) label->SetText(f->explain);
}

}  // namespace game::localisation
