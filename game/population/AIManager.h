#pragma once
// The population manager of the city scene. On its first frame it spawns
// `manCount` wandering pedestrians at random walking target points and starts
// two repeating passes that switch people (10 a second) and traffic cars (4 a
// second) off beyond their ranges from the player and back on within them.
// Each step of the wanted level asks it for two officers; every second dead
// officer lowers the level again. The people and traffic ranges shrink while
// the player is inside an interior zone (MinimizeDist / ResetDist); at the
// lowest quality level traffic reaches 120 and pedestrians 50 until the
// first restoration.
// Hooks: OnCreate (Instance), OnFirstFrame. Expects `man`, `popo` and
// `manTargets` from the scene; a missing template or an empty target list
// spawns nobody (a log line), an empty or dangling list entry is skipped.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class Template;
class Transform;
}  // namespace platform::core

namespace game::population {

class AIManager : public platform::core::Component {
 public:
  using TransformList = std::vector<platform::core::Ref<platform::core::Transform>>;

  static constexpr float kPeoplePeriod = 0.1f;  // seconds between people passes
  static constexpr float kCarsPeriod = 0.25f;   // seconds between traffic passes
  static constexpr int kLowQuality = 1;
  static constexpr int kLowQualityCarDist = 120;
  static constexpr int kLowQualityPeopleDist = 50;
  static constexpr int kInteriorPeopleDist = 10;
  static constexpr int kInteriorDrivablesDist = 5;
  static constexpr int kInteriorCarDist = 5;

  static void Describe(platform::core::TypeBuilder<AIManager>& t);
  static AIManager* Instance() { return instance_.get(); }

  const platform::core::Template* man = nullptr;
  const platform::core::Template* popo = nullptr;
  int manCount = 10;
  // Police spawned by SpawnPoPos minus their deaths; never below 0.
  int AlivePolice = 0;
  TransformList manTargets;
  TransformList carTargets;
  TransformList alivePeople;
  TransformList idlePeople;
  TransformList shopPeople;
  TransformList aiCars;
  int drivablesDist = 100;
  int aiCarDist = 100;
  int aiPeopleDist = 150;
  int idleDist = 100;
  int shopDist = 40;

  void OnCreate() override;
  void OnFirstFrame() override;

  // One pedestrian at a random target point, appended to alivePeople.
  void SpawnAIMan();
  void MakePeople();
  // Creates `count` officers, each at a freshly drawn target point.
  void SpawnPoPos(int count);
  // One officer fewer; an even count left lowers the wanted level (never
  // below 0). At 0 the death is of an officer never counted: nothing changes.
  void SubtractPolice();
  // A uniformly drawn walking target point (null when there is none).
  platform::core::Transform* GetRandomTarget();
  // carTargets[currentTar] (null when out of range or gone).
  platform::core::Transform* GetNextCarTarget(int currentTar);
  void MinimizeDist();
  void ResetDist();
  // The repeating passes "OptimizePeople" and "OptimizeCars".
  void OptimizePeople();
  void OptimizeCars();

  int iniDrivablesDist() const { return ini_drivablesDist; }
  int iniAiCarDist() const { return ini_aiCarDist; }
  int iniAiPeopleDist() const { return ini_aiPeopleDist; }

 private:
  static platform::core::Ref<AIManager> instance_;
  static void Switch(TransformList& list, float range, const platform::Vec3& player);

  int ini_drivablesDist = 0;
  int ini_aiCarDist = 0;
  int ini_aiPeopleDist = 0;
};

}  // namespace game::population
