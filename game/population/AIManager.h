#pragma once
// The population manager of the city scene. So far it sends police: each
// step of the wanted level asks for two officers, which appear at random
// walking target points, and every second dead officer lowers the level.
// Hooks: OnCreate (Instance). Expects `popo` and `manTargets` from the scene;
// an empty target list spawns nobody.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class Template;
class Transform;
}  // namespace platform::core

namespace game::population {

class AIManager : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<AIManager>& t);
  static AIManager* Instance() { return instance_.get(); }

  const platform::core::Template* popo = nullptr;
  // Police spawned by SpawnPoPos minus police deaths; no lower bound.
  int AlivePolice = 0;
  std::vector<platform::core::Ref<platform::core::Transform>> manTargets;

  void OnCreate() override;

  // Creates `count` officers, each at a freshly drawn target point.
  void SpawnPoPos(int count);
  // One officer fewer; an even count left lowers the wanted level.
  void SubtractPolice();
  // A uniformly drawn walking target point (null when there is none).
  platform::core::Transform* GetRandomTarget();

 private:
  static platform::core::Ref<AIManager> instance_;
};

}  // namespace game::population
