/*
 * Runs the click listeners, with taps and code sharing one check.
 */
#include "platform/ui/Button.h"

namespace platform::ui {

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
  Press();
}

}  // namespace platform::ui
