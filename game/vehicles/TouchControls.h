#pragma once
// The pointer state of an on-screen hold button (the player's fire button is
// one): pressed from the press of a pointer on the button until that pointer
// is released, wherever the finger has slid meanwhile; entering or leaving
// the button changes nothing.
//
// Hooks: pointer down / up from the UiSystem. Expects a raycast-target
// graphic on its object or below it.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/PointerHandler.h"

namespace game::vehicles {

class TouchControls : public platform::core::Component, public platform::ui::PointerHandler {
 public:
  static void Describe(platform::core::TypeBuilder<TouchControls>& t) { t.Name("TouchControls"); }

  void OnPointerDown(const platform::ui::PointerEvent& e) override;
  void OnPointerUp(const platform::ui::PointerEvent& e) override;
  void OnPointerEnter(const platform::ui::PointerEvent& e) override;
  void OnPointerExit(const platform::ui::PointerEvent& e) override;

  bool active() const { return pressed; }

 private:
  bool pressed = false;
};

}  // namespace game::vehicles
