#pragma once
// The host the game runs under on a desktop: it stands in for the device's
// advert and publisher services according to DesktopHostSettings.
//
// Form 1 methods:
//   a rewarded video (settings.rewardedMethods): answers `rewardMethod` to
//     `rewardObject` at once (next frame), after a visible countdown, or
//     never. A new rewarded video replaces the one counting down.
//   "CleanPackageData": deletes every stored key and commits the store. The
//     game asks for it only after the player confirmed in its own pop-up.
//   "MoreGame", "Policy": open the configured page, if any.
//   any other name: an interstitial advert, logged and not answered.
// Form 2 methods: "SetEmail", "SetMoreGame", "SetPolicy" answer the
//   configured value to (objectName, answerMethod) on the next frame; any
//   other method is reported as missing.
// All answers go through Engine::Post, so they arrive on the main thread at
// the start of a frame, never inside the call.
#include "platform/host/DesktopHostSettings.h"
#include "platform/host/HostActivity.h"

namespace platform::core {
class Engine;
}

namespace platform::host {

class DesktopHost : public HostActivity {
 public:
  DesktopHost(core::Engine& engine, DesktopHostSettings settings = {});

  CallResult Call(const std::string& method) override;
  CallResult Call(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                  const std::string& value) override;
  void Update(float unscaledDeltaTime) override;
  AdvertCountdown countdown() const override { return countdown_; }
  std::string name() const override { return "desktop"; }

  const DesktopHostSettings& settings() const { return settings_; }
  DesktopHostSettings& settings() { return settings_; }

 private:
  bool IsRewarded(const std::string& method) const;
  void ShowRewarded(const std::string& method);
  void Answer(const std::string& objectName, const std::string& method, const std::string& value);
  void OpenPage(const std::string& page, const std::string& url);

  core::Engine& engine_;
  DesktopHostSettings settings_;
  AdvertCountdown countdown_;
};

}  // namespace platform::host
