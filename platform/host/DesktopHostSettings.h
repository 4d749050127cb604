#pragma once
// What the desktop host does in place of a device's advert and publisher
// services. The app fills it (command line, environment); every field has a
// default that runs the game without any of those services.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// How a rewarded advert answers.
enum class RewardMode {
  AtOnce,     // the reward arrives on the next frame
  Countdown,  // after `countdownSeconds` of an "advert" on screen
  Never,      // no answer: the reward is never granted
};

struct DesktopHostSettings {
  RewardMode rewardMode = RewardMode::AtOnce;
  // Length of the visible advert in Countdown mode, in real seconds.
  float countdownSeconds = 3.0f;
  // Methods that are rewarded videos; every other advert method is shown
  // (logged) without an answer.
  std::vector<std::string> rewardedMethods{"GetGunVideo", "GetCarVideo", "GetCoinVideo"};
  // Where a watched video is reported: method `rewardMethod` (no argument)
  // on the object named `rewardObject`.
  std::string rewardObject = "ADManager";
  std::string rewardMethod = "Video_CallBack";
  // Answers to the publisher requests "SetEmail", "SetMoreGame", "SetPolicy";
  // "-1" hides the entry.
  std::string emailAnswer = "-1";
  std::string moreGameAnswer = "-1";
  std::string policyAnswer = "-1";
  // Pages opened by "MoreGame" and "Policy" (http/https); empty: only logged.
  std::string moreGameUrl;
  std::string policyUrl;
};

// "now"/"atonce", "countdown", "never" (any case), for options and settings.
std::optional<RewardMode> ParseRewardMode(std::string_view text);
std::string_view RewardModeName(RewardMode mode);

}  // namespace platform::host
