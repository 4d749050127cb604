#pragma once
// The desktop keys of the player on foot: Q / E and the mouse wheel select the previous / next
// owned weapon, Z or a right-button click toggles aiming. A right-button
// drag looks around (the input layer turns it into a look touch), so only a
// click that barely moves the mouse toggles aim.
// The pad: the left trigger aims while it is held; Y picks the grenade when
// another weapon is in hand (the Shooter throws it while Y is held). The
// shoulders reach the weapon keys through the input service.
//
// Hooks: OnCreate (the Shooter on this object, the PlayerController above
// it), OnFrame (the keys). Expects to sit on the first-person camera; a
// missing shooter or body skips its keys.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace game::player {

class PlayerController;
class Shooter;

class PlayerKeys : public platform::core::Component {
 public:
  // Mouse travel (in "Mouse X" / "Mouse Y" axis units, pixels x 0.1) up to
  // which a right-button press and release is a click, not a look drag.
  static constexpr float kClickTravel = 1.0f;

  static void Describe(platform::core::TypeBuilder<PlayerKeys>& t) { t.Name("PlayerKeys"); }

  void OnCreate() override;
  void OnFrame() override;

 private:
  platform::core::Ref<Shooter> shooter_;
  platform::core::Ref<PlayerController> body_;
  void PadKeys();

  bool rightHeld_ = false;
  bool padAiming_ = false;
  float rightTravel_ = 0.0f;
};

}  // namespace game::player
