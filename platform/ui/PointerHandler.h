#pragma once
// The pointer hooks a component can take from the UiSystem: derive from
// PointerHandler as well as from core::Component. A pointer hits the
// topmost graphic under it whose `raycastTarget` is set; its events go to
// the nearest object from that graphic upward that carries a handler (the
// "target"), to every enabled handler on that object.
//   Enter / Exit — the pointer came over / left the target (touches leave
//                  when they are lifted; the mouse keeps hovering).
//   Down         — pressed over the target; that target then owns the
//                  pointer until it is released.
//   Drag         — the owning pointer moved (wherever it is now).
//   Up           — the owning pointer was released (wherever it is now).
//   Click        — released over the same target it was pressed on.
// Positions are screen pixels, origin top left, y down.
#include "platform/core/Math.h"

namespace platform::ui {

struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};          // since the pointer's previous event
  Vec2 pressPosition{0.0f};  // where it went down
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& e) {}
  virtual void OnPointerExit(const PointerEvent& e) {}
  virtual void OnPointerDown(const PointerEvent& e) {}
  virtual void OnPointerDrag(const PointerEvent& e) {}
  virtual void OnPointerUp(const PointerEvent& e) {}
  virtual void OnPointerClick(const PointerEvent& e) {}
};

}  // namespace platform::ui
