#pragma once
// A person of the city: a wandering pedestrian, an idle extra, a shopkeeper
// or a police officer. It walks its navigation agent between the population
// manager's target points, holds an idle pose (phone, seated aiming, angry,
// a dance) chosen by its flags in that order of precedence, greets the
// player it sees straight ahead, and ducks, flees, screams or goes after the
// player when scared or hurt. Police pursue the player from their first
// frame. At death the ragdoll bodies come alive and take the blow, cash
// drops, the wanted level and the police count follow.
// Hooks: OnCreate (finds its agent, animation controller, capsule, audio
// source and rigid bodies on the root and below), OnEnable (idle pose),
// OnFirstFrame (scheduled wandering, greeting, pursuit; inert ragdoll;
// accessories). By-name methods for the schedule and for animation events:
// "SetRandomTarget", "SetPoliceTarget", "GetObjectInView", "EnableAgent",
// "StopAgent", "StopAgentAnim", "Shoot", "HitPlayer", "ApplyDamage".
// Expects its parts on the person's root; each is optional.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class GameObject;
}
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
  using ObjectList = std::vector<platform::core::Ref<platform::core::GameObject>>;

  static constexpr float kReachedDistance = 1.0f;  // HasReached: remaining path below this
  static constexpr float kGreetRange = 15.0f;      // player distance and ray length
  static constexpr float kEyeHeight = 1.5f;        // greeting ray origin above the root
  static constexpr float kStyleSpeed = 2.5f;       // walking styles 2 and 3
  static constexpr float kWanderPeriod = 0.1f;
  static constexpr float kPursuitPeriod = 1.0f;
  static constexpr float kGreetFirst = 5.0f;
  static constexpr float kGreetPeriod = 1.0f;
  static constexpr float kAgentDelay = 0.2f;
  static constexpr int kMaxDance = 4;

  static void Describe(platform::core::TypeBuilder<ManAI>& t);

  int health = 100;
  int damage = 10;
  float walkSpeed = 2.0f;
  float runSpeed = 7.0f;
  platform::core::Ref<platform::core::GameObject> rig;
  bool IsPolice = false;
  bool IsIdle = false;
  bool IsShopkeeper = false;
  bool DestroyItself = false;
  // Ragdoll bodies; [0] takes the death impulse and marks the blood.
  std::vector<platform::core::Ref<platform::physics::Rigidbody>> bodies;
  bool Randomise = true;
  bool UseMobile = false;
  bool SitNAim = false;
  bool Angry = false;
  int danceId = 0;
  ObjectList Headwear, Eyewear, Moustaches, Beards;
  platform::core::Ref<platform::core::GameObject> hitTrigger;
  platform::core::Ref<platform::core::GameObject> bat, pistol, muzzle;

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;

  // Visibility switch from the clothing mesh: shows or hides the rig and,
  // for non-police, runs or stops the animation controller. Ignores the dead.
  void Optimize(bool activateStuff);
  void RandomWalk();
  void RandomiseAppearance();
  // Ragdoll bodies live (dynamic, colliding) or carried (kinematic, not colliding).
  void SetBodies(bool activate);
  void EnableAgent();

  // Wandering: a new target point once the current one is reached.
  void SetRandomTarget();
  bool HasReached() const;
  void SetTarget(const platform::Vec3& pos);

  // Greeting: a ray along the person's forward direction that meets the player.
  void GetObjectInView();
  void Greet();

  void Duck();
  void RunForLife();
  void GoAfterPlayer();
  void Scream();
  // Makes an unhurt person flee and scream; true when they were already running.
  bool GetScared();

  // Pursuit: the destination becomes the player's position.
  void SetPoliceTarget();

  // Takes `damage` health; at 0 or less the person dies, thrown by `hitForce`.
  void TakeDamage(int damage, const platform::Vec3& hitForce, bool headHit);
  // `callPolice`: the player caused the death.
  void Die(const platform::Vec3& hitForce, bool callPolice, bool headHit);

  // Animation-event entry points.
  void StopAgent(bool stop);
  void StopAgentAnim(int stop);
  void Shoot();
  void HitPlayer();
  void ApplyDamage();
  void DeMuzzle();
  void EnableDestroy();

  bool IsAlive() const { return IsAlive_; }
  bool IsChasingPlayer() const { return IsChasingPlayer_; }
  bool CanGreet() const { return CanGreet_; }
  bool CanHit() const { return CanHit_; }
  platform::navigation::NavAgent* navAgent() const;
  platform::animation::Animator* animator() const;

 private:
  void StopAgentByEvent(int stop) { StopAgent(stop != 0); }
  // Fires the idle pose of the flags; `switchAgentOff` for the seated and
  // angry poses on enable. False when no pose applies.
  bool ChoosePose(bool switchAgentOff);
  bool PlayerPosition(platform::Vec3& out) const;

  bool IsAlive_ = true;
  bool CanHit_ = false;
  bool CanGreet_ = true;
  bool IsChasingPlayer_ = false;
  platform::core::Ref<platform::navigation::NavAgent> agent;
  platform::core::Ref<platform::physics::CapsuleCollider> collider;
  platform::core::Ref<platform::animation::Animator> anim;
  platform::core::Ref<platform::audio::AudioSource> aud;
};

}  // namespace game::population
