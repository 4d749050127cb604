/*
 * Plays the device's part on a desktop by sorting each call by its method name. Rewarded names go
 * to ShowRewarded, which answers at once, starts a countdown that Update finishes, or only logs;
 * the other names clear the stored data, open a page or log an advert. Both call forms and the
 * countdown send their answers through Answer, which hands them to PostHostAnswer. Countdown mode
 * therefore needs Update to be called regularly.
 */
#include "platform/host/DesktopHost.h"

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefsStore.h"
#include "platform/host/HostAnswer.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform::host {

using platform::core::Engine;
using platform::core::Log;

// Only case is ignored: "NOW" gives AtOnce, while " now" with a space gives nullopt, leaving the
// fallback to the caller.
std::optional<RewardMode> ParseRewardMode(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF,
  // which a plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "now" || lower == "atonce" || lower == "at-once" || lower == "instant") return RewardMode::AtOnce;
  if (lower == "countdown") return RewardMode::Countdown;
  if (lower == "never") return RewardMode::Never;
  return std::nullopt;
}

// The names returned are ones ParseRewardMode accepts, so a mode survives being written and read
// back.
std::string_view RewardModeName(RewardMode mode) {
  switch (mode) {
    case RewardMode::AtOnce:
      return "now";
    case RewardMode::Countdown:
      return "countdown";
    case RewardMode::Never:
      return "never";
  }
  return "now";
}

DesktopHost::DesktopHost(Engine& engine, DesktopHostSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
  // NaN fails every ordered comparison, so the negated test catches it where a plain "< 0" would
  // let it through.
  if (!(settings_.countdownSeconds >= 0.0f)) settings_.countdownSeconds = 0.0f;  // NaN or negative
}

CallResult DesktopHost::Call(const std::string& method) {
  // Checked first, so a name listed in rewardedMethods is treated as a video even if it matches a
  // branch below.
  if (IsRewarded(method)) {
    ShowRewarded(method);
  } else if (method == "CleanPackageData") {
    // The same store Prefs reaches, taken from this host's engine.
    engine_.prefs().DeleteAll();
    engine_.prefs().Flush();
    Log::Line("Host: cleared the stored game data");
  } else if (method == "MoreGame") {
    OpenPage(method, settings_.moreGameUrl);
  } else if (method == "Policy") {
    OpenPage(method, settings_.policyUrl);
  } else {
    Log::Line("Host: advert " + method);
  }
  return CallResult::Done;
}

CallResult DesktopHost::Call(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                             const std::string& /*value*/) {
  const std::string* answer = nullptr;
  if (method == "SetEmail")
    answer = &settings_.emailAnswer;
  else if (method == "SetMoreGame")
    answer = &settings_.moreGameAnswer;
  else if (method == "SetPolicy")
    answer = &settings_.policyAnswer;
  // The pointer tells an unknown method from a known one whose configured answer is empty.
  if (!answer) return CallResult::NoSuchMethod;
  Answer(objectName, answerMethod, *answer);
  return CallResult::Done;
}

// Negative steps count as 0, so the time left never grows. From 3 seconds, steps of 0.5 finish the
// advert on the sixth call; a countdown of 0 finishes on the first.
void DesktopHost::Update(float unscaledDeltaTime) {
  if (!countdown_.active) return;
  countdown_.secondsLeft -= std::max(0.0f, unscaledDeltaTime);
  if (countdown_.secondsLeft > 0.0f) return;
  Log::Line("Host: advert " + countdown_.advertName + " watched");
  // Cleared only after the log line has used advertName, and before the answer, so the advert is
  // no longer shown as active.
  countdown_ = {};
  Answer(settings_.rewardObject, settings_.rewardMethod, "");
}

bool DesktopHost::IsRewarded(const std::string& method) const {
  return std::find(settings_.rewardedMethods.begin(), settings_.rewardedMethods.end(), method) !=
         settings_.rewardedMethods.end();
}

void DesktopHost::ShowRewarded(const std::string& method) {
  switch (settings_.rewardMode) {
    case RewardMode::AtOnce:
      Log::Line("Host: advert " + method + " watched");
      Answer(settings_.rewardObject, settings_.rewardMethod, "");
      break;
    case RewardMode::Countdown:
      Log::Line("Host: advert " + method + " playing");
      // Overwrites a countdown still running, and that earlier video then gets no answer.
      countdown_ = {true, settings_.countdownSeconds, method};
      break;
    case RewardMode::Never:
      Log::Line("Host: advert " + method + " not answered");
      break;
  }
}

// The result of PostHostAnswer is not passed on; it logs a refused answer itself.
void DesktopHost::Answer(const std::string& objectName, const std::string& method, const std::string& value) {
  PostHostAnswer(engine_, objectName, method, value);
}

void DesktopHost::OpenPage(const std::string& page, const std::string& url) {
  if (url.empty()) {
    Log::Line("Host: page " + page + " (no address set)");
    return;
  }
  platform::core::Application::OpenURL(url);
}

}  // namespace platform::host
