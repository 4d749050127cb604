#pragma once
// A waypoint traffic car: its NavAgent drives it along the population
// manager's waypoint chain (`carTargets`), never heading for the chain's
// last point (after the next-to-last it heads for point 0 again). Every
// switch of destination halves the agent's speed for 4 s ("ResetSpeed"
// doubles it again, so two switches within 4 s give a quarter speed for a
// while). Any "CarNav" trigger the car's volume enters moves it on. The
// wheel meshes spin about their local x axis with the agent's speed.
// Hooks: OnCreate (finds the NavAgent), OnFirstFrame (first destination),
// OnFrame (wheels), OnTriggerEnter. Expects a NavAgent and a trigger volume
// on its own object; collisions are ignored. An empty chain is logged once
// and the car stays where it is.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class Transform;
}
namespace platform::navigation {
class NavAgent;
}

namespace game::population {

class Car_AI : public platform::core::Component {
 public:
  static constexpr float kSlowTime = 4.0f;           // seconds at the lowered speed
  static constexpr float kWheelSpinFactor = 600.0f;  // degrees per metre-per-second per second

  static void Describe(platform::core::TypeBuilder<Car_AI>& t);

  std::vector<platform::core::Ref<platform::core::Transform>> wheels;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerEnter(platform::physics::Collider& other) override;

  // Heads for the next waypoint and slows to half speed for 4 s.
  void MoveToNextPoint();
  // The scheduled call "ResetSpeed": doubles the agent's current speed.
  void ResetSpeed();

  // Index into the chain of the current destination (-1 before the first).
  int currentTarget() const { return currTarId; }
  // For placing a car on the chain: its first destination is the point
  // after `index` (the default -1 makes it point 0).
  void StartAfter(int index) { currTarId = index; }

 private:
  platform::core::Ref<platform::navigation::NavAgent> agent;
  int currTarId = -1;
  bool warnedEmpty_ = false;
};

}  // namespace game::population
