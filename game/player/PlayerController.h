#pragma once
// The player's body on foot. So far: health and the blows that take it, and
// the pause blur of the player's own view. Hooks: OnCreate (finds the body's
// animation controller). Expects the object tagged "Player"; the animation
// controller is optional.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::animation {
class Animator;
}

namespace game::player {

class PlayerController : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<PlayerController>& t);

  int health = 100;
  bool IsAlive = true;
  platform::core::Ref<platform::animation::Animator> anim;

  void OnCreate() override;

  // The only way the player is hurt; nothing happens once dead.
  void TakeDamage(int damage_);
  void Die();
  // Sets the animation bool "ShowFx" (the pause screen's blur).
  void BlurCam(bool blur);
};

}  // namespace game::player
