#include "game/population/AIManager.h"

#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace game::population {

using namespace platform::core;

Ref<AIManager> AIManager::instance_;

void AIManager::Describe(TypeBuilder<AIManager>& t) {
  t.Name("AIManager");
}

void AIManager::OnCreate() {
  instance_ = RefTo(this);
}

void AIManager::SpawnPoPos(int count) {
  for (int i = 0; i < count; ++i) {
    Transform* at = GetRandomTarget();
    if (!popo || !at) {
      Log::Line("AIManager: no police template or target point; officer not sent");
      continue;
    }
    if (Instantiate(popo, at->position(), platform::Quat(1, 0, 0, 0))) AlivePolice += 1;
  }
}

void AIManager::SubtractPolice() {
  AlivePolice -= 1;
  if (AlivePolice % 2 == 0)
    if (auto* gm = world::GameManager::Instance()) gm->WantedLevelDown();
}

Transform* AIManager::GetRandomTarget() {
  if (manTargets.empty()) return nullptr;
  return manTargets[static_cast<size_t>(Random::Range(0, static_cast<int>(manTargets.size())))].get();
}

}  // namespace game::population
