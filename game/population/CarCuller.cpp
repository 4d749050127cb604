/*
 * Switches a car's object on and off from a separate proxy object, which goes on testing view and
 * range while the car itself is inactive. SetPos copies the car's pose and then runs the distance
 * test, while the visibility callbacks act at once and record InView for that test. Both routes
 * end in SwitchCar. The range, the player's position and the car exempt from the out-of-view
 * switch come through TrafficLinks.
 */
#include "game/population/CarCuller.h"

#include "game/population/TrafficLinks.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleBody.h"

#include <glm/geometric.hpp>

namespace game::population {

using namespace platform::core;

void CarCuller::Describe(TypeBuilder<CarCuller>& t) {
  t.Name("CarCuller");
  t.Method("SetPos", &CarCuller::SetPos);
}

void CarCuller::OnFirstFrame() {
  InvokeRepeatingSpread("SetPos", kPeriod, kPeriod);
  if (car) {
    hadCar_ = true;
    SwitchCar(false);
  }
}

void CarCuller::OnBecameVisible() {
  float d = 0.0f;
  if (PlayerDistance(d) && d < TrafficLinks::DrivablesDist()) SwitchCar(true);
  // Set even when the range test fails, so that SetPos can switch the car on once the player comes
  // nearer.
  InView = true;
}

void CarCuller::OnBecameInvisible() {
  if (Transform* c = car.get()) {
    if (&c->gameObject() != TrafficLinks::CarToDriveObject()) SwitchCar(false);
  }
  InView = false;
}

void CarCuller::SetPos() {
  Transform* c = car.get();
  if (!c) {
    // The guarded car is gone (destroyed, replaced): nothing left to guard.
    if (hadCar_) Destroy(&gameObject());
    return;
  }
  // Repeated here for a car assigned after the first frame.
  hadCar_ = true;
  transform().SetPositionAndRotation(c->position(), c->rotation());
  CheckDistance();
}

void CarCuller::CheckDistance() {
  float d = 0.0f;
  if (!PlayerDistance(d)) return;
  const float range = TrafficLinks::DrivablesDist();
  // In range but unseen, the car keeps its state. With a range of 100, a distance of 80 can switch
  // it on, and exactly 100 switches it off.
  if (d < range) {
    if (InView) SwitchCar(true);
  } else {
    SwitchCar(false);
  }
}

bool CarCuller::PlayerDistance(float& d) const {
  platform::Vec3 player;
  // This path does not write d, so callers test the result first.
  if (!TrafficLinks::PlayerPosition(player)) return false;
  d = glm::distance(transform().position(), player);
  return true;
}

void CarCuller::SwitchCar(bool on) {
  Transform* c = car.get();
  if (!c) return;
  GameObject& o = c->gameObject();
  if (o.activeSelf() != on) o.SetActive(on);
}

void CarCuller::InstallProxyHook() {
  platform::vehicle::VehicleBody::onCullProxy = [](platform::vehicle::VehicleBody& v) { MakeProxy(v); };
}

CarCuller* CarCuller::MakeProxy(platform::vehicle::VehicleBody& vehicle) {
  auto* gm = world::GameManager::Instance();
  const Template* cube = gm ? gm->cullerCube : nullptr;
  GameObject& carObject = vehicle.gameObject();
  if (!cube) {
    Log::Line("CarCuller: no culler cube template; " + carObject.name() + " is never culled");
    return nullptr;
  }
  Transform& t = vehicle.transform();
  GameObject* copy = Instantiate(cube, t.position(), t.rotation());
  if (!copy) return nullptr;
  copy->SetName(carObject.name() + "'s Cube");
  auto* culler = copy->GetComponent<CarCuller>();
  if (!culler) culler = &copy->AddComponent<CarCuller>();
  culler->car = RefTo(&t);
  return culler;
}

}  // namespace game::population
