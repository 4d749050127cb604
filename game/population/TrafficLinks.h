#pragma once
// The traffic components' one way to the population manager and the world
// director: the waypoint chain, the list of target-following traffic cars,
// the range of guarded drivable cars, the player's position and the car the
// player is at or driving. Every look-up tolerates a missing manager (empty
// chain, nothing registered, the default range, no player).
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core

namespace game::population {

class AIManager;

class TrafficLinks {
 public:
  using TransformList = std::vector<platform::core::Ref<platform::core::Transform>>;
  static constexpr int kDefaultDrivablesDist = 100;

  // AIManager.carTargets (nullptr without a manager). `manager` names one
  // that has not run its creation step yet (a scene under construction);
  // by default the live AIManager.Instance.
  static TransformList* CarTargets(AIManager* manager = nullptr);
  // AIManager.GetNextCarTarget(index): null when out of range or gone.
  static platform::core::Transform* GetNextCarTarget(int index);
  // AIManager.aiCars (nullptr without a manager).
  static TransformList* AiCars();
  // Appends to AIManager.aiCars; false (and a log line) without a manager.
  static bool RegisterAiCar(platform::core::Transform& car);
  // AIManager.drivablesDist (the default without a manager).
  static float DrivablesDist();

  // The player's position: GameManager.player, or else the active object
  // tagged "Player". False when there is neither.
  static bool PlayerPosition(platform::Vec3& out);
  // The object of GameManager.carToDrive (null when none).
  static platform::core::GameObject* CarToDriveObject();
};

}  // namespace game::population
