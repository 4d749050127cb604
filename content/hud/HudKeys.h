#pragma once
// The display's desktop keys beyond F and Escape (which UIManager reads):
// M opens or closes the map, P the phone, H the tutorial, C held looks back
// while driving. M and P wait while the game is paused; P waits while the
// map is open. Also keeps the drive button's caption in step with the
// player's state ("Drive" on foot, "Exit Car" in a car).
// Hooks: OnFrame. Expects UIManager::Instance().
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace content::hud {

class HudKeys : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<HudKeys>& t) { t.Name("HudKeys"); }

  void OnFrame() override;

 private:
  bool lookingBack_ = false;
  int driveCaption_ = -1;  // 0 "Drive", 1 "Exit Car"
};

}  // namespace content::hud
