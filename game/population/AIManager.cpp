/*
 * Populates the city with pedestrians and police and keeps distant people and cars switched off.
 * Spawned pedestrians join `alivePeople`, and two repeating passes compare the tracked lists with
 * the player's position, activating what is in range and deactivating the rest. MinimizeDist and
 * ResetDist change the ranges those passes read, so their effect shows at the next pass. Police
 * are only counted, and the count falling through SubtractPolice lowers the wanted level.
 */
#include "game/population/AIManager.h"

#include "game/population/TrafficLinks.h"
#include "game/world/GameManager.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <glm/geometric.hpp>

namespace game::population {

using namespace platform::core;
using platform::Vec3;

Ref<AIManager> AIManager::instance_;

void AIManager::Describe(TypeBuilder<AIManager>& t) {
  t.Name("AIManager");
  t.Method("OptimizePeople", &AIManager::OptimizePeople);
  t.Method("OptimizeCars", &AIManager::OptimizeCars);
  t.Method("SpawnAIMan", &AIManager::SpawnAIMan);
  t.Method("MakePeople", &AIManager::MakePeople);
  t.Method("MinimizeDist", &AIManager::MinimizeDist);
  t.Method("ResetDist", &AIManager::ResetDist);
  t.Method("SubtractPolice", &AIManager::SubtractPolice);
}

void AIManager::OnCreate() {
  instance_ = RefTo(this);
}

void AIManager::OnFirstFrame() {
  // These copies are what ResetDist restores, so they must be taken before anything changes the
  // ranges.
  ini_aiPeopleDist = aiPeopleDist;
  ini_drivablesDist = drivablesDist;
  ini_aiCarDist = aiCarDist;
  if (manCount > 0 && !man)
    Log::Line("AIManager: no pedestrian template; no pedestrians at start");
  else
    for (int i = 0; i < manCount; ++i) SpawnAIMan();
  // The first pass over people waits a full period, while the one over cars is scheduled with no
  // delay.
  InvokeRepeating("OptimizePeople", kPeoplePeriod, kPeoplePeriod);
  InvokeRepeating("OptimizeCars", 0.0f, kCarsPeriod);
  auto* progress = world::ProgressManager::Instance();
  if (progress && progress->qualityLevel == kLowQuality) {
    aiCarDist = kLowQualityCarDist;
    aiPeopleDist = kLowQualityPeopleDist;
  }
}

void AIManager::SpawnAIMan() {
  Transform* at = GetRandomTarget();
  if (!man || !at) {
    Log::Line("AIManager: no pedestrian template or target point; nobody spawned");
    return;
  }
  // Only a copy that was really made is listed; from then on OptimizePeople switches it by
  // distance.
  if (GameObject* copy = Instantiate(man, at->position(), platform::Quat(1, 0, 0, 0)))
    alivePeople.push_back(RefTo(&copy->transform()));
}

// Adds another manCount pedestrians to those already listed; nobody is removed first.
void AIManager::MakePeople() {
  for (int i = 0; i < manCount; ++i) SpawnAIMan();
}

void AIManager::SpawnPoPos(int count) {
  for (int i = 0; i < count; ++i) {
    Transform* at = GetRandomTarget();
    if (!popo || !at) {
      Log::Line("AIManager: no police template or target point; officer not sent");
      // Each officer draws a target of their own, so a dangling one costs that officer only and
      // the loop goes on.
      continue;
    }
    if (Instantiate(popo, at->position(), platform::Quat(1, 0, 0, 0))) AlivePolice += 1;
  }
}

void AIManager::SubtractPolice() {
  // An officer the manager never sent (none counted) changes nothing, so the
  // count stays paired with the officers the wanted level brought.
  if (AlivePolice <= 0) {
    AlivePolice = 0;
    return;
  }
  AlivePolice -= 1;
  // One wanted level goes for every second officer, whenever the remaining count is even. From 4,
  // the first loss leaves 3 and changes nothing; the next leaves 2 and lowers the level. A last
  // officer leaves 0, which is even too.
  if (AlivePolice % 2 != 0) return;
  auto* gm = world::GameManager::Instance();
  if (gm && gm->wantedLevelNow() > 0) gm->WantedLevelDown();
}

Transform* AIManager::GetRandomTarget() {
  if (manTargets.empty()) return nullptr;
  // A dangling entry (its object destroyed) counts as no target this time.
  return manTargets[static_cast<size_t>(Random::Range(0, static_cast<int>(manTargets.size())))].get();
}

// The index is used as given, without advancing or wrapping, so the caller chooses the next one
// and must handle null for an index out of range or a destroyed target.
Transform* AIManager::GetNextCarTarget(int currentTar) {
  if (currentTar < 0 || currentTar >= static_cast<int>(carTargets.size())) return nullptr;
  return carTargets[static_cast<size_t>(currentTar)].get();
}

void AIManager::MinimizeDist() {
  aiPeopleDist = kInteriorPeopleDist;
  drivablesDist = kInteriorDrivablesDist;
  aiCarDist = kInteriorCarDist;
}

void AIManager::ResetDist() {
  drivablesDist = ini_drivablesDist;
  aiCarDist = ini_aiCarDist;
  aiPeopleDist = ini_aiPeopleDist;
}

void AIManager::Switch(TransformList& list, float range, const Vec3& player) {
  for (auto& entry : list) {
    Transform* t = entry.get();
    if (!t) continue;
    GameObject& object = t->gameObject();
    // An object exactly at the range counts as near. Inactive objects stay in the list, which is
    // how a later pass can find them and switch them on again.
    if (glm::distance(t->position(), player) > range) {
      if (object.activeSelf()) object.SetActive(false);
    } else if (!object.activeInHierarchy()) {
      object.SetActive(true);
    }
  }
}

void AIManager::OptimizePeople() {
  Vec3 player;
  // With no player position there is nothing to measure from, so everyone keeps their present
  // state until a later pass.
  if (!TrafficLinks::PlayerPosition(player)) return;
  // The three groups have separate ranges; MinimizeDist and ResetDist touch only the first of
  // them.
  Switch(alivePeople, static_cast<float>(aiPeopleDist), player);
  Switch(idlePeople, static_cast<float>(idleDist), player);
  Switch(shopPeople, static_cast<float>(shopDist), player);
}

void AIManager::OptimizeCars() {
  Vec3 player;
  if (!TrafficLinks::PlayerPosition(player)) return;
  Switch(aiCars, static_cast<float>(aiCarDist), player);
}

}  // namespace game::population
