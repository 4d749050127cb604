/*
 * Derives a widget's look from two pointer counters and the interactable switches, then tints a
 * graphic to match. Pointer hooks adjust a counter and call RefreshLook, which computes the state
 * afresh, so no stored state can go stale.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform::ui {

bool Selectable::IsInteractable() const {
  return interactable && GroupStateOf(gameObject()).interactable;
}

Selectable::State Selectable::state() const {
  // Order sets the priority: disabled hides a press, and a press hides hovering. A press held
  // outside the widget reads as Normal, since isPressed also needs a hover.
  if (!IsInteractable()) return State::Disabled;
  if (isPressed()) return State::Pressed;
  if (hoverCount_ > 0) return State::Highlighted;
  return State::Normal;
}

Graphic* Selectable::lookTarget() const {
  if (auto* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::RefreshLook() {
  auto* g = lookTarget();
  if (!g) return;
  switch (state()) {
    case State::Normal:
      g->SetTransitionColor(colors.normalColor);
      break;
    case State::Highlighted:
      g->SetTransitionColor(colors.highlightedColor);
      break;
    case State::Pressed:
      g->SetTransitionColor(colors.pressedColor);
      break;
    case State::Disabled:
      g->SetTransitionColor(colors.disabledColor);
      break;
  }
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  ++hoverCount_;
  RefreshLook();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  // The guard covers an exit that arrives after OnDisable has zeroed the counter.
  if (hoverCount_ > 0) --hoverCount_;
  RefreshLook();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  ++pressCount_;
  RefreshLook();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  if (pressCount_ > 0) --pressCount_;
  RefreshLook();
}

void Selectable::OnDisable() {
  // Forgets pointers still held or hovering, so the widget doesn't come back looking pressed.
  pressCount_ = 0;
  hoverCount_ = 0;
  RefreshLook();
}

}  // namespace platform::ui
