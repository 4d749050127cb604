#pragma once
// A tappable button: `onClick` listeners run when a pointer is pressed and
// released over it while it is interactable. The pressed and hovered looks
// tint `targetGraphic` (the builder usually points it at the button's
// image). Expects a raycast-target graphic on its object or its children.
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

class Button : public Selectable {
 public:
  static void Describe(core::TypeBuilder<Button>& t) { t.Name("Button"); }

  Event<> onClick;

  // Clicks the button from code (keyboard shortcuts); nothing when not interactable.
  void Press();
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace platform::ui
