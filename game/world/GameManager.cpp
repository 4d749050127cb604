#include "game/world/GameManager.h"

#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"

namespace game::world {

using namespace platform::core;

Ref<GameManager> GameManager::instance_;

void GameManager::Describe(TypeBuilder<GameManager>& t) {
  t.Name("GameManager");
  // Runs after the inventory has loaded the saved balance, so the hospital
  // bill is taken from what was saved.
  t.ExecutionOrder(100);
}

void GameManager::OnCreate() { instance_ = RefTo(this); }

void GameManager::OnFirstFrame() {
  if (auto* progress = ProgressManager::Instance()) progress->InitScene();
  if (auto* loader = Loader::Instance()) loader->IsLoading = false;
}

}  // namespace game::world
