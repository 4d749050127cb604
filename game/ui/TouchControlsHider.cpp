/*
 * Sets the opacity and pointer handling of every control set from the last used device, each frame
 * anew, so a set added to the list later is brought into line on the next frame.
 */
#include "game/ui/TouchControlsHider.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"

namespace game::ui {

void TouchControlsHider::OnFrame() {
  hidden_ = platform::input::Input::padIsLastDevice();
  for (auto& ref : controls) {
    auto* set = ref.get();
    if (!set) continue;
    auto* group = set->GetComponent<platform::ui::CanvasGroup>();
    if (!group) group = &set->AddComponent<platform::ui::CanvasGroup>();
    group->alpha = hidden_ ? 0.0f : 1.0f;
    group->blocksRaycasts = !hidden_;
    group->interactable = !hidden_;
  }
}

}  // namespace game::ui
