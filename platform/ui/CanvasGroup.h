#pragma once
// Fades and gates a whole branch of widgets: `alpha` multiplies the opacity
// of everything on this object and below (nested groups multiply);
// `interactable` false makes every button, slider and toggle below inert;
// `blocksRaycasts` false lets pointers pass through the branch. A branch
// faded to alpha 0 is not hit by pointers either (an invisible panel never
// swallows touches). No hooks; the UiSystem reads it during layout.
#include "platform/core/Component.h"

namespace platform::ui {

class CanvasGroup : public core::Component {
 public:
  static void Describe(core::TypeBuilder<CanvasGroup>& t) { t.Name("CanvasGroup"); }

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // True: groups above this one do not affect this branch.
  bool ignoreParentGroups = false;
};

// Product of the enabled groups' alpha on `node` and above, and whether they
// all allow interaction / raycasts.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const core::GameObject& node);

}  // namespace platform::ui
