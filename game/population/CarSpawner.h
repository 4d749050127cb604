#pragma once
// A traffic spawn marker. On its first frame it draws 0..99 and, below
// `spawnChance`, makes a copy of one of `cars` (drawn uniformly) at its own
// pose. With `aiTarget` set, the copy's AutoDriver follows that target and
// the copy joins the population manager's traffic list (switched by
// distance); without one the copy is a parked car. The marker's object is
// destroyed either way.
// Hooks: OnFirstFrame only. Expects templates of drivable cars; one used
// with a target should carry an AutoDriver on its root. An empty list or a
// missing template spawns nothing (a log line), never a crash.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class GameObject;
class Template;
class Transform;
}  // namespace platform::core

namespace game::population {

class CarSpawner : public platform::core::Component {
 public:
  static constexpr int kDefaultSpawnChance = 70;

  static void Describe(platform::core::TypeBuilder<CarSpawner>& t);

  std::vector<const platform::core::Template*> cars;
  int spawnChance = kDefaultSpawnChance;
  platform::core::Ref<platform::core::Transform> aiTarget;

  void OnFirstFrame() override;

  // The car this marker made (empty when it made none or it is gone).
  platform::core::GameObject* spawned() const { return spawned_.get(); }

 private:
  platform::core::Ref<platform::core::GameObject> spawned_;
};

}  // namespace game::population
