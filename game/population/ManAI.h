#pragma once
// A person of the city: a pedestrian or a police officer. So far it takes
// damage and dies (the ragdoll bodies come alive and take the blow, cash
// drops, the wanted level and the police count follow, a death caused by the
// player gives a short slow moment), and it flees and screams when scared.
// Hooks: OnCreate (finds its agent, animation controller, audio source and
// rigid bodies). Expects its parts on the person's root; each is optional.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::animation {
class Animator;
}
namespace platform::audio {
class AudioSource;
}
namespace platform::navigation {
class NavAgent;
}
namespace platform::physics {
class CapsuleCollider;
class Rigidbody;
}  // namespace platform::physics

namespace game::population {

class ManAI : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<ManAI>& t);

  int health = 100;
  float walkSpeed = 2.0f;
  float runSpeed = 7.0f;
  bool IsPolice = false;
  // Dead people's ragdoll bodies; [0] takes the death impulse and marks the blood.
  std::vector<platform::core::Ref<platform::physics::Rigidbody>> bodies;

  void OnCreate() override;

  // Takes `damage` health; at 0 or less the person dies, thrown by `hitForce`.
  void TakeDamage(int damage, const platform::Vec3& hitForce, bool headHit);
  // `callPolice`: the player caused the death.
  void Die(const platform::Vec3& hitForce, bool callPolice, bool headHit);
  // Makes an unhurt person flee and scream; true when they were already running.
  bool GetScared();
  void RunForLife();
  void Scream();
  // Ragdoll bodies live (dynamic, colliding) or carried (kinematic, not colliding).
  void SetBodies(bool activate);

  bool IsAlive() const { return IsAlive_; }
  bool IsChasingPlayer() const { return IsChasingPlayer_; }

 private:
  bool IsAlive_ = true;
  bool IsChasingPlayer_ = false;
  platform::core::Ref<platform::navigation::NavAgent> agent;
  platform::core::Ref<platform::physics::CapsuleCollider> collider;
  platform::core::Ref<platform::animation::Animator> anim;
  platform::core::Ref<platform::audio::AudioSource> aud;
};

}  // namespace game::population
