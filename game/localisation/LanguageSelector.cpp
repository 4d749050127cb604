/*
 * Keeps one language choice reachable from everywhere through a static reference. A selector
 * placed in a scene registers itself in OnCreate, while Instance builds one when the reference is
 * empty. Constructing any selector also fills the shared language list that the translators read
 * for their default entries.
 */
#include "game/localisation/LanguageSelector.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game::localisation {

using platform::core::Engine;
using platform::core::GameObject;

std::optional<std::vector<LanguageSelector::Language>> LanguageSelector::languageList;
platform::core::Ref<LanguageSelector> LanguageSelector::instance;

// A new Language member has to be added here by hand, or the translators' default entries leave it
// out.
LanguageSelector::LanguageSelector() {
  languageList = std::vector<Language>{Chinese, English};
}

void LanguageSelector::Describe(platform::core::TypeBuilder<LanguageSelector>& t) {
  t.Name("LanguageSelector");
}

LanguageSelector& LanguageSelector::Instance() {
  if (!instance) CreateInstance();
  return *instance;
}

LanguageSelector* LanguageSelector::Existing() {
  return instance.get();
}

void LanguageSelector::CreateInstance() {
  GameObject& object = Engine::Current().CreateObject("LanguageSelector");
  LanguageSelector& selector = object.AddComponent<LanguageSelector>();
  // Inside a construction scope OnCreate comes later; the instance is needed now.
  instance = platform::core::RefTo(&selector);
}

// The selector whose OnCreate ran last becomes the instance.
void LanguageSelector::OnCreate() {
  instance = platform::core::RefTo(this);
  gameObject().SetName("LanguageSelector");
  Engine::Current().KeepAcrossLoads(gameObject());
}

std::optional<LanguageSelector::Language> ParseLanguage(std::string_view name) {
  std::string lower(name);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes beyond ASCII can have as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "chinese" || lower == "zh" || lower == "cn") return LanguageSelector::Chinese;
  if (lower == "english" || lower == "en") return LanguageSelector::English;
  return std::nullopt;
}

std::string_view LanguageName(LanguageSelector::Language language) {
  // Every value other than English is named "Chinese".
  return language == LanguageSelector::English ? "English" : "Chinese";
}

}  // namespace game::localisation
