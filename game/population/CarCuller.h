#pragma once
// The visibility proxy of one drivable car. It sits on its own object with a
// renderer (a box the size of the car) whose visibility the engine reports;
// ten times a second it moves to the car's pose and tests the range
// (AIManager.drivablesDist) to the player. The car's object is on while the
// proxy is in sight and in range, off when it is out of range, and off when
// it leaves every camera's view unless it is the car the player is at or
// driving (GameManager.carToDrive): that one is held on out of sight.
// Hooks: OnFirstFrame (starts "SetPos", switches the car off),
// OnBecameVisible / OnBecameInvisible. A proxy whose car was destroyed
// removes itself.
//
// Vehicles with the `Cull` flag make their own proxy (MakeProxy, a copy of
// GameManager.cullerCube named after the vehicle followed by "'s Cube") at
// the end of their first frame once InstallProxyHook has run.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::core {
class Transform;
}
namespace platform::vehicle {
class VehicleBody;
}

namespace game::population {

class CarCuller : public platform::core::Component {
 public:
  static constexpr float kPeriod = 0.1f;  // seconds between "SetPos" calls

  static void Describe(platform::core::TypeBuilder<CarCuller>& t);

  platform::core::Ref<platform::core::Transform> car;

  void OnFirstFrame() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

  // The repeating scheduled call "SetPos": follow the car, then CheckDistance.
  void SetPos();
  void CheckDistance();

  bool inView() const { return InView; }

  // Sets VehicleBody's proxy hook to MakeProxy (idempotent).
  static void InstallProxyHook();
  // Makes the proxy of `vehicle` from GameManager.cullerCube; null (and a
  // log line) when there is no manager or template.
  static CarCuller* MakeProxy(platform::vehicle::VehicleBody& vehicle);

 private:
  // Distance to the player; false when there is no player.
  bool PlayerDistance(float& d) const;
  void SwitchCar(bool on);

  bool InView = false;
  bool hadCar_ = false;
};

}  // namespace game::population
