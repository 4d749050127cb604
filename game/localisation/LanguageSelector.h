#pragma once
// Holds the language the game shows its texts in, for the whole run. A
// singleton component: either placed in the boot scene with its language set
// there (from the command line or the settings file), or created on demand by
// the first text lookup, with Chinese. Nothing changes it at run time, stores
// it or derives it from the device.
//
// Hooks: OnCreate (stores itself as the instance, renames its object
// "LanguageSelector" and keeps it across scene loads). Expects nothing of its
// object.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string_view>
#include <vector>

namespace game::localisation {

class LanguageSelector : public platform::core::Component {
 public:
  enum Language { Chinese = 0, English = 1 };

  // Every Language value in enumeration order; rebuilt by every selector's
  // construction, absent until the first one.
  static std::optional<std::vector<Language>> languageList;

  Language language = Chinese;

  LanguageSelector();

  // The live selector; creates one (on a new object) when none is alive.
  // Needs a current engine.
  static LanguageSelector& Instance();
  static void CreateInstance();
  // The live selector, or null; never creates one.
  static LanguageSelector* Existing();

  void OnCreate() override;

  static void Describe(platform::core::TypeBuilder<LanguageSelector>& t);

 private:
  static platform::core::Ref<LanguageSelector> instance;
};

// "Chinese"/"English" (any case) or the short tags "zh"/"cn"/"en"; for the
// command line and settings that choose the placed selector's language.
std::optional<LanguageSelector::Language> ParseLanguage(std::string_view name);
std::string_view LanguageName(LanguageSelector::Language language);

}  // namespace game::localisation
