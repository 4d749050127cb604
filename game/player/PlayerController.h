#pragma once
// The player's body on foot: health, blows, slow healing, death into the
// ragdoll, the walking animation driven by the on-screen joystick, aiming,
// and the zones the body walks into (car doors, save points, interiors).
//
// Walking: every frame the body animator's float "walkSpeed" is moved
// towards |h + v| of the joystick axes (damped, 0.2 s, a constant step of
// 0.2); the walk clip's root motion carries the body forward and arrives here
// (OnAnimatorMove), which moves it through the CharacterMover when there is
// one (else the transform). Because the sum is used, a stick held sideways
// walks forward and one held at h = -v stands still. The Look turns the body.
//
// Hooks: OnCreate (the body's Animator, the Look among the children, the
// mover), OnFirstFrame (the repeating "Heal", first after 10 s, then every
// 8 s), OnFrame (walking; the development key K dies at once), OnTriggerEnter / OnTriggerExit (zones
// by tag: "CDoor", "Save", "Inter"). Expects the object tagged "Player";
// animator, look, mover, ragdoll and arm rig are each optional.
#include "platform/animation/RootMotionReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::animation {
class Animator;
}
namespace platform::core {
class Transform;
}
namespace platform::physics {
class CharacterMover;
class Collider;
class Rigidbody;
}  // namespace platform::physics

namespace game::player {

class Look;

class PlayerController : public platform::core::Component, public platform::animation::RootMotionReceiver {
 public:
  static constexpr int kFullHealth = 100;
  static constexpr int kHealAmount = 3;
  static constexpr float kHealFirstDelay = 10.0f;
  static constexpr float kHealPeriod = 8.0f;
  static constexpr float kWalkDamp = 0.2f;
  static constexpr float kWalkStep = 0.2f;
  static constexpr float kDeathSlowMo = 0.33f;
  static constexpr float kRestartDelay = 2.0f;
  static constexpr float kCarFov = 60.0f;

  static void Describe(platform::core::TypeBuilder<PlayerController>& t);

  bool IsAiming = false;
  int health = kFullHealth;
  platform::core::Ref<platform::animation::Animator> anim;
  platform::core::Ref<Look> look;
  platform::core::Ref<platform::core::Transform> PlayerRagdoll;
  platform::core::Ref<platform::core::Transform> ragdollCam;
  platform::core::Ref<platform::physics::Rigidbody> PlayerRoot;
  platform::core::Ref<platform::core::Transform> armRig;
  // Local axes of the body: the ragdoll root's velocity when it is spawned
  // (world axes once spawned).
  platform::Vec3 force{0.0f, 2.0f, -3.0f};

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerEnter(platform::physics::Collider& other) override;
  void OnTriggerExit(platform::physics::Collider& other) override;
  void OnAnimatorMove(const platform::Vec3& deltaPosition) override;

  // The only way the player is hurt; nothing happens once dead.
  void TakeDamage(int damage_);
  // +3 while health is 97 or less.
  void Heal();
  void Die();
  void SpawnRagdoll();
  // Toggles aiming: the look's sensitivity halves, and comes back to its
  // first-frame value when aiming ends.
  void Aim();
  // Ends aiming if it is on (the animation bool and the look's sensitivity
  // with it); nothing otherwise.
  void StopAiming();
  // Sets the animation bool "ShowFx" (the pause screen's blur).
  void BlurCam(bool blur);
  // Arms back at rest and the first-person field of view at 60.
  void ResetFov();
  // The save point: the inventory's guns, money and extras in one commit,
  // then the "Game Saved" toast, or the "Save Failed" one when the store
  // did not take the save.
  void Save();

  bool isAlive() const { return IsAlive; }
  // How far the body's feet are below its origin: the bottom of its mover
  // (or of an upright capsule on the object), 0 without either. Read while
  // the body is inactive too (in a car).
  float FeetBelowOrigin() const;

 private:
  bool IsAlive = true;
  platform::core::Ref<platform::physics::CharacterMover> mover;
};

}  // namespace game::player
