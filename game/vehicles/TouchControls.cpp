#include "game/vehicles/TouchControls.h"

namespace game::vehicles {

void TouchControls::OnPointerDown(const platform::ui::PointerEvent&) {
  pressed = true;
}

void TouchControls::OnPointerUp(const platform::ui::PointerEvent&) {
  pressed = false;
}

// Sliding over or off the button leaves the state alone.
void TouchControls::OnPointerEnter(const platform::ui::PointerEvent&) {}

void TouchControls::OnPointerExit(const platform::ui::PointerEvent&) {}

}  // namespace game::vehicles
