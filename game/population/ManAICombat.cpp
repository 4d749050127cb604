// ManAI: pursuit of the player, police shooting at the player's car, blows in
// reach, wounds and their first reaction, death and its consequences, and
// being run over by a car.
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "game/population/PoliceTrigger.h"
#include "game/population/TrafficLinks.h"
#include "game/ui/UIManager.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AutoDriver.h"

#include <glm/geometric.hpp>

#include <limits>

namespace game::population {

using namespace platform::core;
using platform::Quat;
using platform::Vec3;

// ---- pursuit ----

void ManAI::SetPoliceTarget() {
  // Only the police and people already chasing follow the player; for the rest the call does
  // nothing.
  if (!IsPolice && !IsChasingPlayer_) return;
  Vec3 player;
  if (!PlayerPosition(player)) return;
  auto* n = agent.get();
  if (n && n->isActiveAndEnabled()) n->SetDestination(player);
  auto* gm = world::GameManager::Instance();
  if (gm && gm->InTheCar) {
    // StopHitting also sets the agent going again. ShootCar changes stance and weapon only when it
    // finds the agent moving, so without this step an officer halted for a blow would keep the bat
    // in hand.
    if (CanHit_) StopHitting();
    if (glm::distance(player, transform().position()) < kShootCarRange) {
      if (IsPolice) ShootCar();
      // Leaving here keeps ChasePlayer from undoing the halt that ShootCar has just made.
      return;
    }
  }
  ChasePlayer();
}

void ManAI::ChasePlayer() {
  auto* n = agent.get();
  // A stopped agent marks the standing stance, so animation and weapons change back only on the
  // step from standing to chasing, not at every call.
  if (!n || !n->isStopped) return;
  n->isStopped = false;
  if (auto* a = anim.get()) a->SetBool("Stand", false);
  if (!IsPolice) return;
  if (auto* b = bat.get()) b->SetActive(true);
  if (auto* p = pistol.get()) p->SetActive(false);
}

void ManAI::ShootCar() {
  auto* n = agent.get();
  // With an agent, the stance and weapon are set once, on the change from moving to stopped. The
  // heading below is renewed at every call, and OnFrame turns the body towards it.
  if (!n || !n->isStopped) {
    if (n) n->isStopped = true;
    if (auto* a = anim.get()) a->SetBool("Stand", true);
    if (auto* b = bat.get()) b->SetActive(false);
    if (auto* p = pistol.get()) p->SetActive(true);
  }
  Vec3 player;
  if (!PlayerPosition(player)) return;
  Vec3 flat = player - transform().position();
  flat.y = 0.0f;
  // This must come before normalize, which would divide by a length of zero.
  if (glm::length(flat) < 1e-4f) return;  // standing on the spot: keep the heading
  tarAngle = Vec3(0.0f, platform::EulerFromQuat(platform::LookRotation(glm::normalize(flat))).y, 0.0f);
}

void ManAI::OnFrame() {
  if (!IsPolice) return;
  auto* n = agent.get();
  if (!n || !n->isActiveAndEnabled() || !n->isStopped) return;
  // Clamping keeps a long frame from turning past the target.
  const float t = platform::Clamp01(Time::deltaTime() * kTurnRate);
  const Quat from = transform().rotation();
  Quat to = platform::QuatFromEuler(tarAngle);
  if (glm::dot(from, to) < 0.0f) to = -to;  // the short way round
  // A normalised blend from the current rotation: with t = 0.25 each frame covers about a quarter
  // of the angle still left, so the turn slows as it nears tarAngle.
  transform().SetRotation(glm::normalize(from * (1.0f - t) + to * t));
}

void ManAI::Shoot() {
  auto* gm = world::GameManager::Instance();
  // No line of fire is tested here; the damage, which can be zero, lands wherever the player is.
  if (gm)
    if (auto* body = gm->player.get()) body->TakeDamage(Random::Range(0, kPoliceShotMax + 1));
  if (auto* am = world::AudioManager::Instance()) am->PlayGlobalAudio(am->shoot);
  if (auto* m = muzzle.get()) {
    m->SetActive(true);
    // The string must match the method's name.
    Invoke("DeMuzzle", kMuzzleTime);
  }
}

void ManAI::DeMuzzle() {
  if (auto* m = muzzle.get()) m->SetActive(false);
}

// ---- blows in reach ----

void ManAI::StartHitting() {
  if (!IsAlive_) return;
  auto* n = agent.get();
  if (IsChasingPlayer_) {
    if (n) n->isStopped = true;
    if (auto* a = anim.get()) a->SetBool("HitPlayer", true);
    // ApplyDamage lands blows only while this flag is set; StopHitting clears it.
    CanHit_ = true;
  } else if (n && n->speed > 0.0f) {
    Tumble();
  }
}

void ManAI::StopHitting() {
  if (!IsAlive_ || !IsChasingPlayer_) return;
  if (auto* n = agent.get()) n->isStopped = false;
  if (auto* a = anim.get()) a->SetBool("HitPlayer", false);
  CanHit_ = false;
}

void ManAI::Tumble() {
  if (auto* a = anim.get()) a->SetTrigger("Tumble");
  auto* source = aud.get();
  auto* am = world::AudioManager::Instance();
  if (!source || !am || source->isPlaying()) return;
  if (auto clip = am->GetRandomFromArray(am->fearSounds)) source->PlayOneShot(clip);
}

void ManAI::HitPlayer() {
  // Sound only; the wound itself is dealt by ApplyDamage.
  if (auto* am = world::AudioManager::Instance()) am->PlayGlobalAudio(am->punch);
}

void ManAI::ApplyDamage() {
  // The player may leave reach after a blow has begun; it then costs no health and makes no sound.
  if (!CanHit_) return;
  auto* gm = world::GameManager::Instance();
  if (gm)
    if (auto* body = gm->player.get()) body->TakeDamage(damage);
  if (auto* am = world::AudioManager::Instance()) am->PlayGlobalAudio(am->slap);
}

// ---- wounds and death ----

void ManAI::TakeDamage(int damage_, const Vec3& hitForce, bool headHit) {
  if (!IsAlive_) return;  // a body takes no more wounds
  if (Random::Range(0, 100) < kRetargetChance) SetRandomTarget();
  if (!IsPolice) {
    // Read before the damage is subtracted, so the reaction is drawn at full health: after a first
    // wound of 30 the next one finds 70 and keeps the earlier choice.
    if (health == 100) {
      // One draw is split by cumulative limits: raising kDuckBelow alone takes its share from
      // running, not from going after the player.
      const int draw = Random::Range(0, 100);
      if (draw < kDuckBelow)
        Duck();
      else if (draw < kRunBelow)
        RunForLife();
      else
        GoAfterPlayer();
    }
    Scream();
    if (auto* n = agent.get(); n && n->isStopped) n->isStopped = false;
  }
  CanGreet_ = false;
  CancelInvoke("GetObjectInView");
  health -= damage_;
  if (health <= 0) Die(hitForce, true, headHit);
}

void ManAI::Die(const Vec3& hitForce, bool callPolice, bool headHit) {
  if (!IsAlive_) return;
  // Cleared first, so a further wound or car hit cannot pay out cash, raise the wanted level or
  // subtract an officer twice.
  IsAlive_ = false;
  // The animator and the agent would go on driving the pose and position, so both are off before
  // the impulse is applied.
  if (auto* a = anim.get()) a->SetEnabled(false);
  if (auto* n = agent.get()) n->SetEnabled(false);
  if (auto* c = collider.get()) c->SetEnabled(false);
  if (auto* h = hitTrigger.get()) h->SetActive(false);
  if (auto* m = muzzle.get()) m->SetActive(false);  // its "DeMuzzle" is cancelled below

  SetBodies(true);
  if (auto* r = rig.get()) r->SetActive(true);
  platform::physics::Rigidbody* first = bodies.empty() ? nullptr : bodies[0].get();
  if (first) first->AddForce(hitForce, platform::physics::ForceMode::Impulse);

  // Cancels every pending call, so it must come before the Invoke that schedules EnableDestroy.
  CancelInvoke();
  Invoke("EnableDestroy", kDestroyDelay);
  Scream();

  auto* gm = world::GameManager::Instance();
  // An officer's death is subtracted whoever caused it. Another person's death raises the wanted
  // level only when callPolice is set and the victim was not chasing the player.
  if (IsPolice) {
    if (auto* volume = popoTrigger.get()) volume->gameObject().SetActive(false);
    if (auto* ai = AIManager::Instance()) ai->SubtractPolice();
  } else if (callPolice && !IsChasingPlayer_ && gm) {
    gm->WantedLevelUp();
  }
  if (gm) gm->SpawnCash(transform().position() + Vec3(0, kCashLift, 0));
  auto* fx = world::FxManager::Instance();
  if (fx) fx->PlayBloodPs(first ? first->transform().position() : transform().position());
  // Here callPolice means that the player caused the death; victims of traffic get no message and
  // no slow motion.
  if (callPolice) {
    if (auto* ui = ui::UIManager::Instance()) ui->ShowActionMessage(headHit);
    if (fx) fx->SloMoShort(kSloMoScale, kSloMoDelay);
  }
}

void ManAI::EnableDestroy() {
  DestroyItself = true;
}

// ---- cars ----

void ManAI::OnTriggerEnter(platform::physics::Collider& other) {
  if (!other.gameObject().CompareTag("Car")) return;
  // The tagged collider is expected directly under the car's root, where the speed and driver
  // components are looked up.
  Transform* root = other.transform().parent();
  if (!root) return;
  GameObject& car = root->gameObject();
  if (CarSpeed(car) < kCarHitSpeed) return;  // a standing or creeping car only touches
  Die(Vec3(0.0f), PlayerDroveCar(car), false);
  if (auto* am = world::AudioManager::Instance()) am->PlayRandomCarAHit();
}

bool ManAI::PlayerDroveCar(GameObject& carRoot) {
  // An enabled AutoDriver means that traffic is driving. Without that component, the car must be
  // the one the player is at or driving.
  if (auto* driver = carRoot.GetComponent<platform::vehicle::AutoDriver>()) return !driver->enabled();
  return TrafficLinks::CarToDriveObject() == &carRoot;
}

float ManAI::CarSpeed(GameObject& carRoot) {
  // A rigid body takes precedence: when the car has both components, the agent's velocity is not
  // read.
  if (auto* body = carRoot.GetComponent<platform::physics::Rigidbody>()) return glm::length(body->velocity());
  if (auto* nav = carRoot.GetComponent<platform::navigation::NavAgent>()) return glm::length(nav->velocity());
  return std::numeric_limits<float>::infinity();  // no way to tell: count it as moving
}

}  // namespace game::population
