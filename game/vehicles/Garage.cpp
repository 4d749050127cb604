#include "game/vehicles/Garage.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleBody.h"

#include <string>

namespace game::vehicles {

using platform::core::Log;
using platform::core::Prefs;

namespace {

// The VehicleBody of the car whose "Car" collider this is (on its parent).
platform::vehicle::VehicleBody* CarOf(platform::physics::Collider& other) {
  if (!other.gameObject().CompareTag("Car")) return nullptr;
  platform::core::Transform* parent = other.transform().parent();
  return parent ? parent->gameObject().GetComponent<platform::vehicle::VehicleBody>() : nullptr;
}

}  // namespace

void Garage::Describe(platform::core::TypeBuilder<Garage>& t) {
  t.Name("Garage");
  t.Method("SaveParkedCar", &Garage::SaveParkedCar);
}

void Garage::OnFirstFrame() {
  const int stored = Prefs::GetInt(kGarageCarKey, kNoCar);
  if (stored == kNoCar) return;
  Log::Line(std::to_string(stored));
  if (stored < 1 || stored >= static_cast<int>(garageCars.size())) return;  // 399: the car had left
  const platform::core::Template* car = garageCars[static_cast<size_t>(stored)];
  if (!car) {
    Log::Line("Garage: no car template for id " + std::to_string(stored));
    return;
  }
  platform::core::GameObject* copy =
      platform::core::Engine::Current().Instantiate(*car, transform().position(), transform().rotation());
  if (!copy) return;
  copy->SetActive(true);
  // The car stands in the volume: parked now, whatever the culler does to it
  // before the next physics step.
  if (auto* body = copy->GetComponent<platform::vehicle::VehicleBody>()) {
    parkedCar = body->id;
    parkedBody_ = platform::core::RefTo(body);
  }
}

void Garage::OnTriggerEnter(platform::physics::Collider& other) {
  if (!other.gameObject().CompareTag("Car")) return;
  auto* car = CarOf(other);
  if (!car) {
    Log::Line("Garage: a \"Car\" collider without a VehicleBody on its parent entered; ignored");
    return;
  }
  parkedCar = car->id;
  parkedBody_ = platform::core::RefTo(car);
}

void Garage::OnTriggerExit(platform::physics::Collider& other) {
  if (!other.gameObject().CompareTag("Car")) return;
  // Switched off where it stands (the culler): still parked. A destroyed
  // car, or one that moved out, has left.
  if (!other.IsDestroyed() && !other.isActiveAndEnabled()) return;
  parkedCar = kCarLeft;
  Log::Line("UnParked: " + std::to_string(parkedCar));
}

void Garage::SaveParkedCar() {
  if (parkedCar != kNoCar && parkedCar != kCarLeft && !parkedBody_) {
    // Destroyed while switched off, when no exit could tell.
    parkedCar = kCarLeft;
    Log::Line("UnParked: " + std::to_string(parkedCar));
  }
  Prefs::SetInt(kGarageCarKey, parkedCar);
  Log::Line("Saved: " + std::to_string(parkedCar));
}

}  // namespace game::vehicles
