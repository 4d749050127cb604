// GameManager: live grenades and their explosions.
#include "game/player/PlayerController.h"
#include "game/population/ManAI.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace game::world {

using namespace platform::core;
using platform::Vec3;
using platform::physics::ForceMode;
using platform::physics::Rigidbody;

namespace {

// Set as the whole velocity of a car or loose body caught in the blast, so neither its mass, its
// earlier motion nor its distance changes the speed.
constexpr float kFlingSpeed = 30.0f;
constexpr float kCarSpin = -50.0f;

// Unit vector from `from` to `to`; straight up when the two coincide, so a
// body sitting exactly on the blast is thrown upwards instead of by NaN.
Vec3 AwayFrom(const Vec3& from, const Vec3& to) {
  Vec3 d = to - from;
  float len = glm::length(d);
  if (len < 1e-5f) return Vec3(0, 1, 0);
  return d / len;
}

}  // namespace

// A timer does not know its grenade: each throw adds one list entry and one pending call, and each
// call takes the front entry. The pairing holds as long as throws use the same delay; with 3
// seconds, throws at 0 and 1 explode at 3 and 4, in that order.
void GameManager::SpawnGrenade(const Transform& fakeNade, const Vec3& force, float explodeDelay) {
  GameObject* copy = Instantiate(grenade, fakeNade.position(), fakeNade.rotation());
  if (!copy) {
    Log::Line("GameManager: no grenade template; nothing thrown");
    return;
  }
  copy->transform().SetLocalScale(fakeNade.lossyScale());
  if (auto* body = copy->GetComponent<Rigidbody>()) {
    body->SetVelocity(force);
    body->AddTorque(force * 50.0f, ForceMode::Force);
  }
  activeGrenades.push_back(RefTo(&copy->transform()));
  Invoke("ExplodeOldestGrenade", explodeDelay);
}

void GameManager::ExplodeOldestGrenade() {
  if (activeGrenades.empty()) return;
  Transform* live = activeGrenades.front().get();
  if (!live) {
    // The grenade object went away on its own: its explosion is dropped.
    activeGrenades.erase(activeGrenades.begin());
    // Going on to the next entry here would explode that grenade early: this call belonged to the
    // lost one, and the next has its own call pending.
    return;
  }
  const Vec3 g = live->position();
  const float r = static_cast<float>(grenadeRadius);
  const float f = static_cast<float>(grenadeForce);

  for (auto* collider : platform::physics::Physics::OverlapSphere(g, r, platform::physics::LayerMask::kAllLayers)) {
    GameObject& object = collider->gameObject();
    const Vec3 at = collider->transform().position();
    const float d = glm::length(at - g);
    if (object.CompareTag("PPL")) {
      auto* person = collider->GetComponent<population::ManAI>();
      if (!person) continue;
      // The push falls off linearly but not below 100: with r 10 and f 500, a person at distance 2
      // gets 400, while one at 9 works out at 50 and gets 100. The max keeps the bounds of
      // std::clamp in order when f is under 100, and a zero radius skips the division.
      float strength = r > 0.0f ? std::clamp((r - d) * f / r, 100.0f, std::max(f, 100.0f)) : f;
      person->TakeDamage(100, AwayFrom(g, at) * strength, false);
    } else if (object.CompareTag("Car")) {
      // The tagged collider is a child of the car, so the Rigidbody is sought on its direct
      // parent.
      Transform* root = collider->transform().parent();
      auto* body = root ? root->gameObject().GetComponent<Rigidbody>() : nullptr;
      if (!body) continue;
      body->SetVelocity(AwayFrom(g, at) * kFlingSpeed);
      body->AddRelativeTorque((at - g) * kCarSpin, ForceMode::Impulse);
    } else if (object.CompareTag("Player")) {
      auto* body = player ? player.get() : collider->GetComponentInParent<player::PlayerController>();
      // Damage drops by one per unit of distance and loses its fraction: at 4.5 units, 15.5
      // becomes 15.
      if (body) body->TakeDamage(static_cast<int>(std::trunc(20.0f - d)));
    } else if (auto* body = object.GetComponent<Rigidbody>()) {
      body->SetVelocity(AwayFrom(g, at) * kFlingSpeed);
    }
  }

  if (auto* fx = FxManager::Instance()) fx->PlayExplposionPs(g);
  Destroy(&live->gameObject());
  activeGrenades.erase(activeGrenades.begin());
  if (auto* audio = AudioManager::Instance()) audio->PlayGrenadeSound();
}

}  // namespace game::world
