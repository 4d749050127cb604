/*
 * Turns a marker into at most one car and then removes the marker, all within the first frame. One
 * draw decides whether to spawn, a second picks the template, and aiTarget decides between a
 * parked car and one registered as traffic.
 */
#include "game/population/CarSpawner.h"

#include "game/population/TrafficLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/vehicle/AutoDriver.h"

namespace game::population {

using namespace platform::core;

void CarSpawner::Describe(TypeBuilder<CarSpawner>& t) {
  t.Name("CarSpawner");
}

void CarSpawner::OnFirstFrame() {
  const int draw = Random::Range(0, 100);
  // A chance of 70 passes the draws 0 to 69; 0 never passes and 100 always does.
  if (draw < spawnChance) {
    if (cars.empty()) {
      Log::Line("CarSpawner " + gameObject().name() + ": no car templates; nothing spawned");
    } else {
      const Template* pick = cars[static_cast<size_t>(Random::Range(0, static_cast<int>(cars.size())))];
      GameObject* copy = pick ? Instantiate(pick, transform().position(), transform().rotation()) : nullptr;
      if (!copy) {
        Log::Line("CarSpawner " + gameObject().name() + ": missing car template; nothing spawned");
      } else {
        spawned_ = RefTo(copy);
        if (Transform* target = aiTarget.get()) {
          if (auto* driver = copy->GetComponent<platform::vehicle::AutoDriver>())
            driver->SetTarget(target);
          else
            Log::Line("CarSpawner " + gameObject().name() + ": " + copy->name() + " has no AutoDriver to follow");
          // Reached with or without an AutoDriver on the copy, but not for parked cars.
          TrafficLinks::RegisterAiCar(copy->transform());
        }
      }
    }
  }
  Destroy(&gameObject());
}

}  // namespace game::population
