#pragma once
// The advert points. Each name is also the name of the host method that
// shows that point's advert.
#include <optional>
#include <string_view>

namespace game::ads {

enum ADName {
  None = 0,
  GetGunVideo = 1,
  GetCarVideo = 2,
  GetCoinVideo = 3,
  StartAD = 4,
  SettingAD = 5,
  MapAD = 6,
  TutorialAD = 7,
  CollectMoneyAD = 8,
  EnterExitCarAD = 9,
  PauseAD = 10,
  ResumeAD = 11,
  ShowMobileAD = 12,
  BackMenuAD = 13,
};

inline constexpr int kADNameCount = 14;

// The enumeration name ("GetCarVideo"); an out-of-range value gives "".
std::string_view ADNameString(ADName name);
// The point of that exact name.
std::optional<ADName> ParseADName(std::string_view name);

}  // namespace game::ads
