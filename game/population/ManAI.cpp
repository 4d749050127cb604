/*
 * Runs a person's life up to the point of combat: poses, wandering, greeting and fear. OnCreate
 * caches the parts, OnEnable and OnFirstFrame choose a pose or a walk, and scheduled calls then
 * drive the agent. The agent's speed and walkSpeed carry much of the state: a pose sets walkSpeed
 * to 0, which keeps RandomWalk from starting, and GetScared reads the agent's speed to tell
 * whether the person was already running.
 */
#include "game/population/ManAI.h"

#include "game/population/AIManager.h"
#include "game/population/PoliceTrigger.h"
#include "game/population/TrafficLinks.h"
#include "game/world/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavArea.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <string>

namespace game::population {

using namespace platform::core;
using platform::Vec3;
using platform::navigation::NavAgent;

void ManAI::Describe(TypeBuilder<ManAI>& t) {
  t.Name("ManAI");
  // The scheduling and cancelling calls below find methods by these strings, so a rename must
  // change both places.
  t.Method("SetRandomTarget", &ManAI::SetRandomTarget);
  t.Method("SetPoliceTarget", &ManAI::SetPoliceTarget);
  t.Method("GetObjectInView", &ManAI::GetObjectInView);
  t.Method("EnableAgent", &ManAI::EnableAgent);
  // The name leads to the overload taking an int, where any nonzero value stops the agent.
  t.Method("StopAgent", &ManAI::StopAgentByEvent);
  t.Method("StopAgentAnim", &ManAI::StopAgentAnim);
  t.Method("Shoot", &ManAI::Shoot);
  t.Method("HitPlayer", &ManAI::HitPlayer);
  t.Method("ApplyDamage", &ManAI::ApplyDamage);
  t.Method("DeMuzzle", &ManAI::DeMuzzle);
  t.Method("EnableDestroy", &ManAI::EnableDestroy);
}

NavAgent* ManAI::navAgent() const { return agent.get(); }
PoliceTrigger* ManAI::policeTrigger() const { return popoTrigger.get(); }
platform::animation::Animator* ManAI::animator() const { return anim.get(); }

void ManAI::OnCreate() {
  agent = RefTo(GetComponent<NavAgent>());
  collider = RefTo(GetComponent<platform::physics::CapsuleCollider>());
  anim = RefTo(GetComponent<platform::animation::Animator>());
  aud = RefTo(GetComponent<platform::audio::AudioSource>());
  // Entries set beforehand are dropped; the order found below the root decides which body is [0].
  bodies.clear();
  for (auto* body : gameObject().GetComponentsInChildren<platform::physics::Rigidbody>()) bodies.push_back(RefTo(body));
  if (IsPolice) popoTrigger = RefTo(gameObject().GetComponentInChildren<PoliceTrigger>(true));
}

// Called on enable and again on the first frame. Once a pose has set walkSpeed to 0 it stays 0, so
// a later RandomWalk returns at once.
bool ManAI::ChoosePose(bool switchAgentOff) {
  auto* a = anim.get();
  auto* n = agent.get();
  if (UseMobile) {
    if (a) a->SetTrigger("UseMobile");
  } else if (SitNAim || Angry) {
    // SitNAim wins when both flags are set.
    if (a) a->SetTrigger(SitNAim ? "SitNAim" : "Angry");
    if (switchAgentOff && n) n->SetEnabled(false);
  } else if (danceId >= 1) {
    // A danceId of 5 or more draws from 1 to 4, afresh on each call; 1 to 4 are used as given.
    int dance = danceId > kMaxDance ? Random::Range(1, kMaxDance + 1) : danceId;
    if (a) a->SetInteger("Dance", dance);
  } else {
    return false;
  }
  walkSpeed = 0.0f;
  return true;
}

void ManAI::OnEnable() {
  if (IsPolice) return;
  // Set before the walk is chosen, because RandomWalk may raise it to 2.5.
  if (auto* n = agent.get()) n->speed = walkSpeed;
  if (!ChoosePose(true)) RandomWalk();
}

void ManAI::OnFirstFrame() {
  if (IsPolice) {
    IsChasingPlayer_ = true;
    InvokeRepeating("SetPoliceTarget", 0.0f, kPursuitPeriod);
  } else {
    if (!IsShopkeeper) InvokeRepeatingSpread("SetRandomTarget", 0.0f, kWanderPeriod);
    if (!ChoosePose(false)) RandomWalk();
  }
  if (auto* n = agent.get()) n->speed = walkSpeed;
  SetBodies(false);
  if (Randomise) RandomiseAppearance();
  // Clearing the flag also closes Greet to these roles when it is reached by another route. Others
  // look for the player after 5 s and then once a second.
  if (IsIdle || IsShopkeeper || IsPolice)
    CanGreet_ = false;
  else if (CanGreet_)
    InvokeRepeating("GetObjectInView", kGreetFirst, kGreetPeriod);
  // This also switches on an agent that OnEnable disabled for a seated or angry pose.
  Invoke("EnableAgent", kAgentDelay);
}

void ManAI::RandomWalk() {
  if (walkSpeed == 0.0f) return;
  // Draws 1 to 3. Style 1 leaves the speed alone, 2 and 3 set it to 2.5, and 2 also plays the song
  // from the person's own source.
  int style = Random::Range(1, 4);
  if (auto* a = anim.get()) a->SetInteger("Walk", style);
  if (style == 1) return;
  if (auto* n = agent.get()) n->speed = kStyleSpeed;
  if (style == 2) {
    auto* source = aud.get();
    auto* am = world::AudioManager::Instance();
    if (source && am && am->happySong) {
      source->clip = am->happySong;
      source->Play();
    }
  }
}

void ManAI::RandomiseAppearance() {
  for (ObjectList* set : {&Headwear, &Eyewear, &Moustaches, &Beards}) {
    if (set->empty()) continue;  // an empty accessory set is skipped
    // A set of three draws index 0 to 2. Nothing is switched off here, so accessories have to
    // start inactive if just one per set is to show.
    if (GameObject* o = (*set)[static_cast<size_t>(Random::Range(0, static_cast<int>(set->size())))].get())
      o->SetActive(true);
  }
}

void ManAI::SetBodies(bool activate) {
  for (auto& ref : bodies) {
    if (auto* body = ref.get()) {
      // The two settings move in opposite directions: activating makes the body non-kinematic and
      // colliding.
      body->SetIsKinematic(!activate);
      body->SetDetectCollisions(activate);
    }
  }
}

void ManAI::EnableAgent() {
  if (auto* n = agent.get()) n->SetEnabled(true);
}

void ManAI::SetRandomTarget() {
  auto* n = agent.get();
  // Polled ten times a second, but a new point is drawn only when less than 1 m of path remains. A
  // disabled agent is left out before its path is queried.
  if (!n || !n->isActiveAndEnabled() || !HasReached()) return;
  auto* ai = AIManager::Instance();
  if (!ai) return;
  if (Transform* target = ai->GetRandomTarget()) SetTarget(target->position());
}

bool ManAI::HasReached() const {
  auto* n = agent.get();
  // Without an agent this is false, so a person who cannot walk never counts as arrived.
  return n && n->RemainingDistanceBelow(kReachedDistance);
}

void ManAI::SetTarget(const Vec3& pos) {
  auto* n = agent.get();
  if (n && n->enabled()) n->SetDestination(pos);
}

bool ManAI::PlayerPosition(Vec3& out) const {
  return TrafficLinks::PlayerPosition(out);
}

void ManAI::GetObjectInView() {
  Vec3 player;
  if (!PlayerPosition(player)) return;
  const Vec3 root = transform().position();
  // The distance check spares a ray cast for distant players. A player at 10 m but off to the side
  // passes it and still gets no greeting, because the ray runs straight ahead.
  if (glm::distance(root, player) >= kGreetRange) return;
  auto hit = platform::physics::Physics::Raycast(root + Vec3(0, kEyeHeight, 0), transform().forward(), kGreetRange);
  if (hit && hit->collider && hit->collider->gameObject().CompareTag("Player")) Greet();
}

void ManAI::Greet() {
  auto* n = agent.get();
  // A stopped agent blocks the greeting, while a person with no agent at all may still greet.
  if ((n && n->isStopped) || !CanGreet_) return;
  if (auto* a = anim.get()) a->SetTrigger("Hi");
  auto* source = aud.get();
  auto* am = world::AudioManager::Instance();
  if (source && am && am->hiThere) source->PlayOneShot(am->hiThere);
}

void ManAI::Duck() {
  if (auto* a = anim.get()) a->SetTrigger("Duck");
  // Zero speed holds the person in place without setting isStopped, so the destination stays and a
  // later speed sets it moving again.
  if (auto* n = agent.get()) n->speed = 0.0f;
}

void ManAI::RunForLife() {
  // Draws 1 or 2, giving the trigger "Run1" or "Run2".
  int style = Random::Range(1, 3);
  if (auto* a = anim.get()) a->SetTrigger("Run" + std::to_string(style));
  if (auto* n = agent.get()) n->speed = runSpeed;
}

void ManAI::GoAfterPlayer() {
  IsChasingPlayer_ = true;
  if (auto* h = hitTrigger.get()) h->SetActive(true);
  if (auto* a = anim.get()) a->SetTrigger("Fight");
  if (auto* n = agent.get()) {
    n->speed = runSpeed;
    // Widens the path search to every navigation area, so the chase is not held to the areas set
    // for walking.
    n->areaMask = platform::navigation::NavArea::kAllAreas;
  }
  if (auto* am = world::AudioManager::Instance()) am->PlayGlobalAudio(am->shockSound);
  InvokeRepeating("SetPoliceTarget", 0.0f, kPursuitPeriod);
  // Without this, wandering could replace the pursuit's destination as soon as the chaser came
  // within 1 m of it.
  CancelInvoke("SetRandomTarget");
}

void ManAI::Scream() {
  auto* source = aud.get();
  auto* am = world::AudioManager::Instance();
  // A source that is already playing is left alone, so a walker whose song is still running does
  // not scream.
  if (!source || !am || source->isPlaying()) return;
  auto clip = am->GetRandomScream();
  if (!clip) return;
  source->clip = clip;
  source->Play();
}

bool ManAI::GetScared() {
  if (health != 100) return false;
  auto* n = agent.get();
  // Read before RunForLife, which sets this same speed. The exact comparison works because
  // runSpeed is assigned unchanged: a first scare of a walker returns false, and a second returns
  // true if the speed has not changed since.
  bool wasRunning = n && n->speed == runSpeed;
  RunForLife();
  Scream();
  return wasRunning;
}

void ManAI::Optimize(bool activateStuff) {
  // Leaves a dead person's rig as it is, so a body is not hidden or shown by visibility changes.
  if (!IsAlive_) return;
  if (auto* r = rig.get()) r->SetActive(activateStuff);
  if (!IsPolice)
    if (auto* a = anim.get()) a->SetEnabled(activateStuff);
}

void ManAI::StopAgent(bool stop) {
  if (auto* n = agent.get()) n->isStopped = stop;
}

void ManAI::StopAgentAnim(int stop) {
  auto* n = agent.get();
  // Only 1 stops the agent here; 0, 2 or any other value starts it again, unlike StopAgentByEvent,
  // where 2 stops it.
  if (stop == 1) {
    if (n) n->isStopped = true;
    Log::Line("stop");
  } else {
    if (n) n->isStopped = false;
    Log::Line("start");
  }
  Log::Line(std::to_string(stop));
}

}  // namespace game::population
