/*
 * Ties a scene load to the button's click, reading the scene name at click time.
 */
#include "game/world/LoadSceneBtn.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace game::world {

using namespace platform::core;

void LoadSceneBtn::OnFirstFrame() {
  auto* button = GetComponent<platform::ui::Button>();
  if (!button) return;
  // Held as a Ref so that a click after this component is gone does nothing.
  Ref<LoadSceneBtn> self = RefTo(this);
  button->onClick.AddListener([self] {
    if (auto* me = self.get()) SceneManager::LoadScene(me->loadScene);
  });
}

}  // namespace game::world
