/*
 * Gives traffic code access to the live AIManager and GameManager without requiring either to
 * exist. The managers are fetched anew at each call and nothing is cached here. The list getters
 * return pointers into the manager itself, so callers change its own lists and must not keep a
 * pointer beyond its life.
 */
#include "game/population/TrafficLinks.h"

#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace game::population {

using namespace platform::core;

TrafficLinks::TransformList* TrafficLinks::CarTargets(AIManager* manager) {
  AIManager* m = manager ? manager : AIManager::Instance();
  return m ? &m->carTargets : nullptr;
}

Transform* TrafficLinks::GetNextCarTarget(int index) {
  AIManager* m = AIManager::Instance();
  return m ? m->GetNextCarTarget(index) : nullptr;
}

TrafficLinks::TransformList* TrafficLinks::AiCars() {
  AIManager* m = AIManager::Instance();
  return m ? &m->aiCars : nullptr;
}

bool TrafficLinks::RegisterAiCar(Transform& car) {
  TransformList* list = AiCars();
  if (!list) {
    Log::Line("Traffic: no population manager; " + car.gameObject().name() + " is not switched by distance");
    return false;
  }
  // Duplicates are not checked: a car registered twice is listed twice.
  list->push_back(RefTo(&car));
  return true;
}

float TrafficLinks::DrivablesDist() {
  AIManager* m = AIManager::Instance();
  return static_cast<float>(m ? m->drivablesDist : kDefaultDrivablesDist);
}

// Leaves `out` untouched when it returns false. A manager whose player is null falls through to
// the tag search, just as a missing manager does.
bool TrafficLinks::PlayerPosition(platform::Vec3& out) {
  if (auto* gm = world::GameManager::Instance()) {
    if (auto* body = gm->player.get()) {
      out = body->transform().position();
      return true;
    }
  }
  if (!Engine::HasCurrent()) return false;
  if (GameObject* tagged = Engine::Current().FindWithTag("Player")) {
    out = tagged->transform().position();
    return true;
  }
  return false;
}

GameObject* TrafficLinks::CarToDriveObject() {
  auto* gm = world::GameManager::Instance();
  if (!gm) return nullptr;
  auto* input = gm->carToDrive.get();
  return input ? &input->gameObject() : nullptr;
}

}  // namespace game::population
