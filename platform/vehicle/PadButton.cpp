/*
 * Tracks which pointers hold a button by their ids, so it stays held until the last one lifts, and
 * tints its Image after each change.
 */
#include "platform/vehicle/PadButton.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace platform::vehicle {

void PadButton::OnPointerDown(const ui::PointerEvent& e) {
  if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end()) pointers_.push_back(e.pointerId);
  RefreshLook();
}

void PadButton::OnPointerUp(const ui::PointerEvent& e) {
  std::erase(pointers_, e.pointerId);
  RefreshLook();
}

// Forgets the pointers, so the button does not come back held when enabled again.
void PadButton::OnDisable() {
  pointers_.clear();
  RefreshLook();
}

void PadButton::RefreshLook() {
  if (auto* image = GetComponent<ui::Image>())
    image->SetTransitionColor(held() ? ui::Color{0.65f, 0.65f, 0.65f, 1.0f} : ui::Color{1, 1, 1, 1});
}

}  // namespace platform::vehicle
