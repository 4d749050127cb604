/*
 * Keeps the on/off state and shows it through the graphic's alpha; a click goes through SetIsOn,
 * which updates the look before listeners run.
 */
#include "platform/ui/Toggle.h"

namespace platform::ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  RefreshLook();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  RefreshLook();
}

void Toggle::RefreshLook() {
  Selectable::RefreshLook();
  if (auto* g = graphic.get()) {
    // Only the alpha is replaced, so the colour's other channels are kept.
    Color c = g->transitionColor();
    c.a = isOn_ ? 1.0f : 0.0f;
    g->SetTransitionColor(c);
  }
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace platform::ui
