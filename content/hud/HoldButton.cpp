/*
 * Turns pointer and disable events into paired onPress and onRelease calls, with held_ filtering
 * out repeats.
 */
#include "content/hud/HoldButton.h"

namespace content::hud {

void HoldButton::OnPointerDown(const platform::ui::PointerEvent&) {
  if (held_) return;
  held_ = true;
  if (onPress) onPress();
}

void HoldButton::OnPointerUp(const platform::ui::PointerEvent&) { Release(); }

void HoldButton::OnDisable() { Release(); }

void HoldButton::Release() {
  if (!held_) return;
  // Cleared before the callback, so a Release triggered from inside it returns at once.
  held_ = false;
  if (onRelease) onRelease();
}

}  // namespace content::hud
