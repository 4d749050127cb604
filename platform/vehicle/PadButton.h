#pragma once
// One control of the on-screen driving pad (pedal, brake, handbrake, steer
// left or right, boost): held from the press of a pointer on it until that
// pointer is released, wherever the finger has slid meanwhile; several
// fingers may hold it. While held its Image is drawn darker.
//
// Hooks: pointer down / up from the UiSystem, OnDisable (lets go).
// Expects a raycast-target graphic on its object or below it.
#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

#include <vector>

namespace platform::vehicle {

enum class PadControl { Pedal, Brake, Handbrake, SteerLeft, SteerRight, Boost };

class PadButton : public core::Component, public ui::PointerHandler {
 public:
  static void Describe(core::TypeBuilder<PadButton>& t) { t.Name("PadButton"); }

  PadControl control = PadControl::Pedal;

  bool held() const { return !pointers_.empty(); }

  void OnPointerDown(const ui::PointerEvent& e) override;
  void OnPointerUp(const ui::PointerEvent& e) override;
  void OnDisable() override;

 private:
  void RefreshLook();
  std::vector<int> pointers_;
};

}  // namespace platform::vehicle
