#pragma once
// A person of the city: a wandering pedestrian, an idle extra, a shopkeeper
// or a police officer. It walks its navigation agent between the population
// manager's target points, holds an idle pose (phone, seated aiming, angry,
// a dance) chosen by its flags in that order of precedence, greets the
// player it sees straight ahead, and ducks, flees, screams or goes after the
// player when scared or hurt. Police pursue the player from their first
// frame; within 30 m of the player's car an officer stands and shoots at it,
// and anyone chasing the player stops to hit once the player is inside its
// hit volume (PoliceTrigger). At death the ragdoll bodies come alive and take
// the blow, cash drops, and the wanted level, the police count, the praise
// message and the short slow motion follow. A moving car that enters the
// person's trigger volume runs it over.
// Hooks: OnCreate (finds its agent, animation controller, capsule, audio
// source, rigid bodies and, for police, its PoliceTrigger on the root and
// below), OnEnable (idle pose), OnFirstFrame (scheduled wandering, greeting,
// pursuit; inert ragdoll; accessories), OnFrame (a stopped officer turns to
// its heading), OnTriggerEnter (car hits: a collider tagged "Car" whose
// parent is the car's root). By-name methods for the schedule and for
// animation events: "SetRandomTarget", "SetPoliceTarget", "GetObjectInView",
// "EnableAgent", "StopAgent", "StopAgentAnim", "Shoot", "HitPlayer",
// "ApplyDamage", "DeMuzzle", "EnableDestroy".
// Expects its parts on the person's root; each is optional. The car hit needs
// a trigger volume on the root (the capsule stays solid for bullets).
// Sources: ManAI.cpp (life cycle, idle poses, wandering, greeting, fear),
// ManAICombat.cpp (pursuit, police shooting, blows, wounds, death, car hits).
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
class Collider;
class Rigidbody;
}  // namespace platform::physics

namespace game::population {

class PoliceTrigger;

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
  static constexpr float kShootCarRange = 30.0f;  // police stand and shoot at a car closer than this
  static constexpr int kRetargetChance = 30;      // percent: a wound may pick a new wander target
  static constexpr int kDuckBelow = 15;           // first-wound draw 0..14: duck
  static constexpr int kRunBelow = 60;            // 15..59: flee; 60..99: fight
  static constexpr float kTurnRate = 8.0f;        // facing step: lerp factor per second
  static constexpr float kMuzzleTime = 0.1f;
  static constexpr float kDestroyDelay = 10.0f;  // death to DestroyItself
  static constexpr float kCashLift = 1.0f;
  static constexpr float kSloMoScale = 0.2f;
  static constexpr float kSloMoDelay = 0.3f;
  static constexpr int kPoliceShotMax = 3;  // a police shot deals 0..3
  // A car slower than this (m/s) that touches a person only nudges it.
  static constexpr float kCarHitSpeed = 2.0f;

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
  void OnFrame() override;
  void OnTriggerEnter(platform::physics::Collider& other) override;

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

  // Pursuit step (police and fighters, every second): head for the player;
  // with the player in a car, end any hitting, and within 30 m an officer
  // stands to shoot; otherwise chase on foot.
  void SetPoliceTarget();
  // From PoliceTrigger: the player came within / went out of reach. A chaser
  // stops and hits; a walker stumbles. The dead ignore both.
  void StartHitting();
  void StopHitting();

  // A wound from the player's guns, blows or grenades. An unhurt non-police
  // person first ducks, flees or turns on the player (draw 0-14, 15-59,
  // 60-99); at 0 health or less it dies, thrown by `hitForce`. The dead take
  // no more damage.
  void TakeDamage(int damage, const platform::Vec3& hitForce, bool headHit);
  // `callPolice`: the player caused the death (wanted level for a bystander,
  // praise message, slow motion). Only while alive.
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
  // The heading (Euler degrees) a stopped officer turns to.
  const platform::Vec3& targetAngles() const { return tarAngle; }
  PoliceTrigger* policeTrigger() const;
  platform::navigation::NavAgent* navAgent() const;
  platform::animation::Animator* animator() const;

 private:
  void StopAgentByEvent(int stop) { StopAgent(stop != 0); }
  // Back on the player's heels: resumes a stopped agent, "Stand" false, bat in hand.
  void ChasePlayer();
  // Stops (once), "Stand" true, pistol in hand; aims tarAngle at the player.
  void ShootCar();
  void Tumble();
  // Whether the player was driving the car whose root is `carRoot`.
  static bool PlayerDroveCar(platform::core::GameObject& carRoot);
  static float CarSpeed(platform::core::GameObject& carRoot);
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
  platform::core::Ref<PoliceTrigger> popoTrigger;
  platform::Vec3 tarAngle{0.0f};
};

}  // namespace game::population
