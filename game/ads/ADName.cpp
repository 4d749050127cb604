/*
 * Turns advert points into names and back through one table indexed by the enum value, so both
 * directions agree.
 */
#include "game/ads/ADName.h"

#include <array>

namespace game::ads {

namespace {

// Must follow the order of the ADName values: GetCoinVideo = 3 is the fourth entry.
constexpr std::array<std::string_view, kADNameCount> kNames{
    "None",       "GetGunVideo",    "GetCarVideo",    "GetCoinVideo", "StartAD",  "SettingAD",    "MapAD",
    "TutorialAD", "CollectMoneyAD", "EnterExitCarAD", "PauseAD",      "ResumeAD", "ShowMobileAD", "BackMenuAD",
};

}  // namespace

std::string_view ADNameString(ADName name) {
  int i = static_cast<int>(name);
  return (i >= 0 && i < kADNameCount) ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

// Case matters; "None" gives the point None, not nullopt.
std::optional<ADName> ParseADName(std::string_view name) {
  for (int i = 0; i < kADNameCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<ADName>(i);
  return std::nullopt;
}

}  // namespace game::ads
