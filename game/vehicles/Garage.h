#pragma once
// The city's garage, on a trigger volume: it remembers the id of the last
// drivable car that entered it (399 once any car has left) and, at the start
// of the game scene, brings back the car stored under "GC" by building
// `garageCars[id]` at the garage's position and rotation. Nothing is
// written until SaveParkedCar, which the inventory's extra save calls (the
// inventory commits the store).
//
// Being switched off is not leaving: the car culler switches a parked car
// off when it is out of sight or far away, and the physics reports that as
// the car leaving the volume; such an exit (the car's collider still exists
// but is no longer active) keeps the car parked. A car the garage brings
// back at start counts as parked at once, even if it is switched off before
// the physics ever reports it inside. A parked car that has been destroyed
// since is saved as gone (399).
//
// Hooks: OnFirstFrame (spawn), OnTriggerEnter / OnTriggerExit (a collider
// tagged "Car" whose parent carries the VehicleBody with the car's `id`).
// Expects a trigger collider on its object.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <string_view>
#include <vector>

namespace platform::core {
class Template;
}
namespace platform::physics {
class Collider;
}
namespace platform::vehicle {
class VehicleBody;
}

namespace game::vehicles {

class Garage : public platform::core::Component {
 public:
  // The stored key (MyPlayerPrefs.GarageCar) and the id a car that left leaves.
  static constexpr std::string_view kGarageCarKey = "GC";
  static constexpr int kNoCar = 0;
  static constexpr int kCarLeft = 399;

  static void Describe(platform::core::TypeBuilder<Garage>& t);

  // Indexed by car id; position 0 stands for no car and is never built.
  std::vector<const platform::core::Template*> garageCars;

 private:
  int parkedCar = kNoCar;
  // The body behind `parkedCar` (empty once it is destroyed).
  platform::core::Ref<platform::vehicle::VehicleBody> parkedBody_;

 public:
  void OnFirstFrame() override;
  void OnTriggerEnter(platform::physics::Collider& other) override;
  void OnTriggerExit(platform::physics::Collider& other) override;

  // Stores `parkedCar` under "GC".
  void SaveParkedCar();

  int parkedCarId() const { return parkedCar; }
};

}  // namespace game::vehicles
