#pragma once
// The languages a device can report, by English name. The string tables key
// their texts by these members and name them in their `Languages` element
// exactly as DeviceLanguageName spells them (case matters).
#include <optional>
#include <string_view>

namespace game::localisation {

enum class DeviceLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Malay,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
};

// The member's name, e.g. "English".
std::string_view DeviceLanguageName(DeviceLanguage language);
// The member spelt exactly `name`, or nothing.
std::optional<DeviceLanguage> ParseDeviceLanguage(std::string_view name);

}  // namespace game::localisation
