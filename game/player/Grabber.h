#pragma once
// The pickup look on the first-person camera: ten times a second it looks
// straight ahead and shows the HUD's action button for what is in view —
// cash ("Money"), a gun display ("WPN"), or an ammunition ("Ammo") or
// grenade ("Nade") item when the weapon in hand can use it. The HUD asks it
// again, at the moment of a tap, what is in view.
//
// The view ray starts one unit in front of the camera and runs `grabDistance`
// units along its forward axis; only the first collision volume it meets
// counts (trigger volumes are not seen).
// Hooks: OnFirstFrame (starts the repeating "CheckPickup", first after 0.1 s;
// it runs on game time, so a paused game keeps the buttons as they were).
// Expects to sit on the camera; reads the weapon in hand through the world
// director's weapon handler and is quiet when either is missing.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace platform::core {
class GameObject;
}

namespace game::player {

class Grabber : public platform::core::Component {
 public:
  static constexpr float kCheckPeriod = 0.1f;
  // How far in front of the camera the view ray starts.
  static constexpr float kRayStart = 1.0f;

  static void Describe(platform::core::TypeBuilder<Grabber>& t);

  int grabDistance = 20;

  void OnFirstFrame() override;

  // The repeating view test: sets the three pickup buttons.
  void CheckPickup();
  // The object owning the first collision volume on the view ray, or null.
  // Valid during the current frame only.
  platform::core::GameObject* GetObjectInView() const;
};

}  // namespace game::player
