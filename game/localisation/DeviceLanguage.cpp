/*
 * Converts between DeviceLanguage members and their spelled names through one table that both
 * directions search from the front. Sharing the table keeps the two conversions inverse, so a name
 * produced for a listed member parses back to that member. The string table import uses the
 * parsing side for its language elements, and the message for a missing text uses the naming side.
 */
#include "game/localisation/DeviceLanguage.h"

#include <array>
#include <utility>

namespace game::localisation {

namespace {
using Entry = std::pair<DeviceLanguage, std::string_view>;
// Values and names must each stay unique, because both searches stop at the first match. A member
// without a row still compiles, but it is named "Unknown" and an element with its name makes the
// import fail.
constexpr std::array kNames{
    Entry{DeviceLanguage::Afrikaans, "Afrikaans"},
    Entry{DeviceLanguage::Arabic, "Arabic"},
    Entry{DeviceLanguage::Basque, "Basque"},
    Entry{DeviceLanguage::Belarusian, "Belarusian"},
    Entry{DeviceLanguage::Bulgarian, "Bulgarian"},
    Entry{DeviceLanguage::Catalan, "Catalan"},
    Entry{DeviceLanguage::Chinese, "Chinese"},
    Entry{DeviceLanguage::ChineseSimplified, "ChineseSimplified"},
    Entry{DeviceLanguage::ChineseTraditional, "ChineseTraditional"},
    Entry{DeviceLanguage::Czech, "Czech"},
    Entry{DeviceLanguage::Danish, "Danish"},
    Entry{DeviceLanguage::Dutch, "Dutch"},
    Entry{DeviceLanguage::English, "English"},
    Entry{DeviceLanguage::Estonian, "Estonian"},
    Entry{DeviceLanguage::Faroese, "Faroese"},
    Entry{DeviceLanguage::Finnish, "Finnish"},
    Entry{DeviceLanguage::French, "French"},
    Entry{DeviceLanguage::German, "German"},
    Entry{DeviceLanguage::Greek, "Greek"},
    Entry{DeviceLanguage::Hebrew, "Hebrew"},
    Entry{DeviceLanguage::Hindi, "Hindi"},
    Entry{DeviceLanguage::Hungarian, "Hungarian"},
    Entry{DeviceLanguage::Icelandic, "Icelandic"},
    Entry{DeviceLanguage::Indonesian, "Indonesian"},
    Entry{DeviceLanguage::Italian, "Italian"},
    Entry{DeviceLanguage::Japanese, "Japanese"},
    Entry{DeviceLanguage::Korean, "Korean"},
    Entry{DeviceLanguage::Latvian, "Latvian"},
    Entry{DeviceLanguage::Lithuanian, "Lithuanian"},
    Entry{DeviceLanguage::Malay, "Malay"},
    Entry{DeviceLanguage::Norwegian, "Norwegian"},
    Entry{DeviceLanguage::Polish, "Polish"},
    Entry{DeviceLanguage::Portuguese, "Portuguese"},
    Entry{DeviceLanguage::Romanian, "Romanian"},
    Entry{DeviceLanguage::Russian, "Russian"},
    Entry{DeviceLanguage::SerboCroatian, "SerboCroatian"},
    Entry{DeviceLanguage::Slovak, "Slovak"},
    Entry{DeviceLanguage::Slovenian, "Slovenian"},
    Entry{DeviceLanguage::Spanish, "Spanish"},
    Entry{DeviceLanguage::Swedish, "Swedish"},
    Entry{DeviceLanguage::Thai, "Thai"},
    Entry{DeviceLanguage::Turkish, "Turkish"},
    Entry{DeviceLanguage::Ukrainian, "Ukrainian"},
    Entry{DeviceLanguage::Vietnamese, "Vietnamese"},
};
}  // namespace

// Compares values instead of indexing by them, so the rows need not follow the enumeration's
// order. The returned view points at a string literal and stays valid for the whole run.
std::string_view DeviceLanguageName(DeviceLanguage language) {
  for (const auto& [value, name] : kNames)
    if (value == language) return name;
  // Reached only for a value without a row. "Unknown" has no row either, so it does not parse
  // back.
  return "Unknown";
}

// The whole name must match: "English" is found, "english" is not.
std::optional<DeviceLanguage> ParseDeviceLanguage(std::string_view name) {
  for (const auto& [value, n] : kNames)
    if (n == name) return value;
  return std::nullopt;
}

}  // namespace game::localisation
