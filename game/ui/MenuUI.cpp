#include "game/ui/MenuUI.h"

#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Time.h"

namespace game::ui {

void MenuUI::OnFirstFrame() {
  if (auto* loader = world::Loader::Instance()) loader->IsLoading = false;
  platform::core::Time::SetTimeScale(1.0f);
}

void MenuUI::Play() {
  if (auto* progress = world::ProgressManager::Instance()) progress->LoadGameScene();
}

}  // namespace game::ui
