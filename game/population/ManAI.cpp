#include "game/population/ManAI.h"

#include "game/population/AIManager.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace game::population {

using namespace platform::core;
using platform::Vec3;

void ManAI::Describe(TypeBuilder<ManAI>& t) {
  t.Name("ManAI");
}

void ManAI::OnCreate() {
  agent = RefTo(GetComponent<platform::navigation::NavAgent>());
  collider = RefTo(GetComponent<platform::physics::CapsuleCollider>());
  anim = RefTo(GetComponent<platform::animation::Animator>());
  aud = RefTo(GetComponent<platform::audio::AudioSource>());
  bodies.clear();
  for (auto* body : gameObject().GetComponentsInChildren<platform::physics::Rigidbody>()) bodies.push_back(RefTo(body));
}

void ManAI::TakeDamage(int damage, const Vec3& hitForce, bool headHit) {
  health -= damage;
  if (health <= 0) Die(hitForce, true, headHit);
}

void ManAI::Die(const Vec3& hitForce, bool callPolice, bool headHit) {
  (void)headHit;
  if (!IsAlive_) return;
  IsAlive_ = false;
  if (auto* a = anim.get()) a->SetEnabled(false);
  if (auto* n = agent.get()) n->SetEnabled(false);
  if (auto* c = collider.get()) c->SetEnabled(false);
  SetBodies(true);
  platform::physics::Rigidbody* first = bodies.empty() ? nullptr : bodies[0].get();
  if (first) first->AddForce(hitForce, platform::physics::ForceMode::Impulse);
  CancelInvoke();
  Scream();
  auto* gm = world::GameManager::Instance();
  if (IsPolice) {
    if (auto* ai = AIManager::Instance()) ai->SubtractPolice();
  } else if (callPolice && !IsChasingPlayer_ && gm) {
    gm->WantedLevelUp();
  }
  if (gm) gm->SpawnCash(transform().position() + Vec3(0, 1, 0));
  auto* fx = world::FxManager::Instance();
  if (fx) fx->PlayBloodPs(first ? first->transform().position() : transform().position());
  if (callPolice && fx) fx->SloMoShort(0.2f, 0.3f);
}

bool ManAI::GetScared() {
  if (health != 100) return false;
  auto* n = agent.get();
  bool wasRunning = n && n->speed == runSpeed;
  RunForLife();
  Scream();
  return wasRunning;
}

void ManAI::RunForLife() {
  int style = Random::Range(1, 3);
  if (auto* a = anim.get()) a->SetTrigger(style == 1 ? "Run1" : "Run2");
  if (auto* n = agent.get()) n->speed = runSpeed;
}

void ManAI::Scream() {
  auto* source = aud.get();
  auto* am = world::AudioManager::Instance();
  if (!source || !am || source->isPlaying()) return;
  source->clip = am->GetRandomScream();
  if (source->clip) source->Play();
}

void ManAI::SetBodies(bool activate) {
  for (auto& ref : bodies) {
    if (auto* body = ref.get()) {
      body->SetIsKinematic(!activate);
      body->SetDetectCollisions(activate);
    }
  }
}

}  // namespace game::population
