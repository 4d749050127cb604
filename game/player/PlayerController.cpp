#include "game/player/PlayerController.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game::player {

using namespace platform::core;

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
  t.Name("PlayerController");
}

void PlayerController::OnCreate() {
  if (!anim) anim = RefTo(GetComponent<platform::animation::Animator>());
}

void PlayerController::TakeDamage(int damage_) {
  if (!IsAlive) return;
  health -= damage_;
  if (health <= 0) Die();
}

void PlayerController::Die() {
  IsAlive = false;
  Log::Line("Player died");
}

void PlayerController::BlurCam(bool blur) {
  if (auto* a = anim.get()) a->SetBool("ShowFx", blur);
}

}  // namespace game::player
