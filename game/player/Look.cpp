#include "game/player/Look.h"

#include "game/world/ProgressManager.h"

namespace game::player {

using namespace platform::core;

void Look::Describe(TypeBuilder<Look>& t) {
  t.Name("Look");
  t.ExecutionOrder(kExecutionOrder);
}

void Look::OnFirstFrame() {
  if (auto* progress = world::ProgressManager::Instance()) sensitivity = progress->sensitivity;
  startSensitivity_ = sensitivity;
}

}  // namespace game::player
