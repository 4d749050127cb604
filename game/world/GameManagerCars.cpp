// GameManager: switching the player between walking and driving, and the
// cars ordered from the phone.
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleBody.h"

#include <cmath>

namespace game::world {

using namespace platform::core;
using platform::Vec3;

namespace {

// A player leaving a car stands this far to its left, feet on the ground
// found below that point: a ray from a little above it (the car may lean)
// down through the physics world. Without ground there, the old rule: lifted
// when low.
constexpr float kExitSideStep = 2.0f;
constexpr float kExitProbeAbove = 1.5f;
constexpr float kExitProbeDepth = 40.0f;
constexpr float kExitFootClearance = 0.05f;
constexpr float kLowGround = 2.0f;
constexpr float kLowGroundLift = 1.5f;
// An ordered car appears this far from the player and drops from above:
// ahead if the spot is open, else to the right, the left or behind. A spot
// is open when nothing stands between the player's chest and it, and what
// lies under it is no higher than a kerb above the player's feet (not a
// roof, not the inside of a house). With no open spot, ahead.
constexpr float kOrderAhead = 7.0f;
constexpr float kOrderDrop = 8.0f;
constexpr float kOrderChest = 1.0f;
constexpr float kOrderHighestGround = 1.5f;

bool OpenSpot(const Transform& player, const Vec3& spot, float feetBelow, uint32_t layers) {
  using platform::physics::Physics;
  const Vec3 chest = player.position() + Vec3(0.0f, kOrderChest, 0.0f);
  if (Physics::Linecast(chest, spot + Vec3(0.0f, kOrderChest, 0.0f), layers)) return false;
  const Vec3 above = spot + Vec3(0.0f, kOrderDrop, 0.0f);
  const auto under = Physics::Raycast(above, Vec3(0, -1, 0), kOrderDrop * 4.0f, layers);
  return !under || under->point.y <= player.position().y - feetBelow + kOrderHighestGround;
}

// `degrees` moved by whole turns to lie nearest `near`, so a smoothed yaw
// that has wound up over several turns eases to the new heading the short way.
float NearestTurn(float degrees, float near) {
  return degrees + 360.0f * std::round((near - degrees) / 360.0f);
}

platform::vehicle::AutoDriver* AutoDriverOf(vehicles::MobileInputGet& car) {
  return car.gameObject().GetComponent<platform::vehicle::AutoDriver>();
}

platform::vehicle::VehicleBody* VehicleOf(vehicles::MobileInputGet& car) {
  return car.vehicle() ? car.vehicle() : car.GetComponent<platform::vehicle::VehicleBody>();
}

}  // namespace

void GameManager::EnterOrExitCar() {
  if (InTheCar) {
    ExitCar();
    return;
  }
  if (!carToDrive) {
    Log::Line("GameManager: no car chosen to enter");
    return;
  }
  EnterCar();
  if (auto* body = player.get()) {
    body->ResetFov();
    body->StopAiming();  // aiming ends as a second press would end it: the look gets its speed back
  }
}

void GameManager::EnterCar() {
  auto* car = carToDrive.get();
  if (!car) {
    Log::Line("GameManager: no car chosen to enter");
    return;
  }
  InTheCar = true;
  car->SetEnabled(true);
  car->ShowDriver(true);
  if (auto* driver = AutoDriverOf(*car)) driver->SetEnabled(false);
  // The player's input takes the wheel: from the next physics step on, the
  // car takes its controls and nobody else's.
  if (auto* vehicle = VehicleOf(*car)) vehicle->HandControlTo(car);
  if (auto* rig = carCam.get()) {
    rig->SetTarget(&car->transform());
    rig->gameObject().SetActive(true);
  }
  // Every drive starts on the forward view (a look-back hold may have been
  // cut short by the controls hiding).
  Lookback(false);
  if (auto* body = player.get()) body->gameObject().SetActive(false);
  auto* ui = ui::UIManager::Instance();
  if (ui) {
    if (auto* controls = ui->CarControls.get()) controls->SetActive(true);
    if (auto* controls = ui->FPSControls.get()) controls->SetActive(false);
    auto* motor = car->gameObject().GetComponentInChildren<platform::vehicle::EngineMotor>(true);
    ui->ShowNosButton(motor && motor->canBoost);
  }
}

void GameManager::ExitCar() {
  InTheCar = false;
  auto* car = carToDrive.get();
  if (car) {
    car->SetEnabled(false);
    car->ShowDriver(false);
    auto* driver = AutoDriverOf(*car);
    if (driver) driver->SetEnabled(true);
    // A traffic car goes back to its auto driver. Any other car has nobody
    // at the wheel: parked, off the pedals and on the handbrake, so a car
    // left at full throttle does not drive off on its own.
    if (auto* vehicle = VehicleOf(*car)) vehicle->HandControlTo(driver);
  }
  if (auto* rig = carCam.get()) {
    rig->target = {};
    rig->gameObject().SetActive(false);
  }
  if (auto* ui = ui::UIManager::Instance()) {
    if (auto* controls = ui->CarControls.get()) controls->SetActive(false);
    if (auto* controls = ui->FPSControls.get()) controls->SetActive(true);
    ui->ShowDriveButton(false);
  }
  if (auto* ai = population::AIManager::Instance()) ai->ResetDist();

  auto* body = player.get();
  if (!body) return;
  if (car) {
    const Transform& carPose = car->transform();
    Vec3 place = carPose.position() - carPose.right() * kExitSideStep;
    const auto ground = platform::physics::Physics::Raycast(place + Vec3(0.0f, kExitProbeAbove, 0.0f), Vec3(0, -1, 0),
                                                            kExitProbeAbove + kExitProbeDepth, exitGroundLayers);
    if (ground)
      place.y = ground->point.y + body->FeetBelowOrigin() + kExitFootClearance;
    else if (place.y < kLowGround)
      place += Vec3(0.0f, kLowGroundLift, 0.0f);
    body->transform().SetPositionAndRotation(place, carPose.rotation());
    auto* fx = FxManager::Instance();
    if (auto* look = fx ? fx->look.get() : nullptr)
      look->SetYaw(NearestTurn(carPose.eulerAngles().y, look->smoothedYaw()));
  } else {
    Log::Line("GameManager: the driven car is gone; the player stands where it was last seen");
  }
  body->gameObject().SetActive(true);
}

void GameManager::OrderDrifty() {
  CarToSpawn = O_driftCar;
}
void GameManager::OrderLambo() {
  CarToSpawn = O_Lambo;
}
void GameManager::OrderRampy() {
  CarToSpawn = O_Rampy;
}
void GameManager::OrderBuggati() {
  CarToSpawn = O_Buggati;
}
void GameManager::OrderKart() {
  CarToSpawn = O_Kart;
}
void GameManager::OrderQuad() {
  CarToSpawn = O_Quad;
}
void GameManager::OrderSkate() {
  CarToSpawn = O_Skate;
}
void GameManager::OrderMuscleCar() {
  CarToSpawn = O_MuscleCar;
}
void GameManager::OrderDelorean() {
  CarToSpawn = O_Delorean;
}

void GameManager::SpawnOrderedCar() {
  if (!CarToSpawn) {
    Log::Line("GameManager: no car ordered; nothing to spawn");
    return;
  }
  auto* body = player.get();
  if (!body) {
    Log::Line("GameManager: no player to bring the ordered car to");
    return;
  }
  const Transform& at = body->transform();
  Vec3 spot = at.position() + at.forward() * kOrderAhead;
  for (const Vec3& side : {at.forward(), at.right(), -at.right(), -at.forward()}) {
    const Vec3 candidate = at.position() + side * kOrderAhead;
    if (OpenSpot(at, candidate, body->FeetBelowOrigin(), exitGroundLayers)) {
      spot = candidate;
      break;
    }
  }
  GameObject* copy = Instantiate(CarToSpawn);
  if (!copy) {
    Log::Line("GameManager: the ordered car could not be built");
    return;
  }
  copy->transform().SetPosition(spot + Vec3(0.0f, kOrderDrop, 0.0f));
  // Nobody sits in it: it arrives parked on the handbrake, as a car the
  // player left stands, so where it lands on a sloping street it stays and
  // comes to rest instead of rolling off down the street.
  if (auto* vehicle = copy->GetComponent<platform::vehicle::VehicleBody>()) vehicle->HandControlTo(nullptr);
}

}  // namespace game::world
