/*
 * Three hooks each test ShowTime and pass AD to ADManager::ShowAD without a reward, so that one
 * setting decides which of them acts.
 */
#include "game/ads/ADMaker.h"

#include "game/ads/ADManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace game::ads {

void ADMaker::OnCreate() {
  if (ShowTime != Click) return;
  auto* button = GetComponent<platform::ui::Button>();
  if (!button) return;
  // Captures a checked reference, so a click after this component is gone does nothing.
  button->onClick.AddListener([self = platform::core::RefTo(this)] {
    if (self) ADManager::ShowAD(self->AD, nullptr);
  });
}

void ADMaker::OnEnable() {
  if (ShowTime == Enable) ADManager::ShowAD(AD, nullptr);
}

void ADMaker::OnFirstFrame() {
  if (ShowTime == Start) ADManager::ShowAD(AD, nullptr);
}

}  // namespace game::ads
