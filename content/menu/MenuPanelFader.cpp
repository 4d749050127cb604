/*
 * Turns one animated number into the look and input state of both menu panels; the animator's bool
 * tells opening from closing, which the number alone cannot show.
 */
#include "content/menu/MenuPanelFader.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace content::menu {

void MenuPanelFader::Describe(platform::core::TypeBuilder<MenuPanelFader>& t) {
  t.Name("MenuPanelFader");
  t.Method("SettingsOpen", &MenuPanelFader::SettingsOpen);
}

bool MenuPanelFader::Closing() const {
  auto* animator = gameObject().GetComponent<platform::animation::Animator>();
  // Without an Animator the panel never counts as closing.
  return animator && !animator->GetBool(kShowParameter);
}

void MenuPanelFader::SettingsOpen(float amount) {
  amount_ = std::clamp(amount, 0.0f, 1.0f);
  // A panel on its way out lets every finger through to the main buttons.
  const bool closing = amount_ > 0.0f && Closing();
  if (auto* group = settings.get()) {
    group->alpha = amount_;
    // At 0.5 while opening, neither group is interactable and settings still blocks; at 0.5 while
    // closing, main takes input and settings lets it through.
    group->interactable = amount_ > 0.99f && !closing;
    group->blocksRaycasts = amount_ > 0.0f && !closing;
    float scale = 0.9f + 0.1f * amount_;
    group->gameObject().transform().SetLocalScale(platform::Vec3(scale, scale, 1.0f));
  }
  if (auto* group = main.get()) {
    // Main stays faintly visible: fully open leaves it at alpha 0.25.
    group->alpha = 1.0f - 0.75f * amount_;
    group->interactable = amount_ < 0.01f || closing;
    group->blocksRaycasts = amount_ < 0.01f || closing;
  }
}

}  // namespace content::menu
