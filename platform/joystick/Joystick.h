#pragma once
// The on-screen joystick: a base widget with a knob child, under the left
// thumb. A pointer pressed on the base owns it until released; while it
// drags, the knob follows the finger within `radius` of the base's centre
// and the axes read the offset over the radius (x right, y up, each -1..1,
// 0 inside `deadZone`). Release, or the object going inactive, recentres the
// knob and writes 0. The values go to the VirtualAxes named by
// `horizontalAxis` and `verticalAxis` ("Horizontal" and "Vertical").
//
// Hooks: pointer down / drag / up from the UiSystem, OnDisable. Expects a
// RectTransform and a raycast-target graphic on its object, below a canvas.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

#include <optional>
#include <string>

namespace platform::core {
class Transform;
}
namespace platform::ui {
class RectTransform;
}

namespace platform::joystick {

class Joystick : public core::Component, public ui::PointerHandler {
 public:
  static void Describe(core::TypeBuilder<Joystick>& t) { t.Name("Joystick"); }

  core::Ref<ui::RectTransform> knob;
  float radius = 0.0f;     // reference units; 0: half the base's smaller side
  float deadZone = 0.05f;  // share of the radius that reads 0
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  Vec2 value() const { return value_; }
  bool held() const { return pointer_.has_value(); }
  float effectiveRadius() const;

  void OnPointerDown(const ui::PointerEvent& e) override;
  void OnPointerDrag(const ui::PointerEvent& e) override;
  void OnPointerUp(const ui::PointerEvent& e) override;
  void OnDisable() override;

 private:
  void Follow(const Vec2& screen);
  void Release();
  void Write(const Vec2& v, const Vec2& knobOffset);

  std::optional<int> pointer_;
  Vec2 value_{0.0f};
};

// Builds a joystick (base and knob, round-cornered panels) near the bottom
// left corner of a canvas object and returns it.
Joystick& BuildJoystick(core::Transform& parent);

}  // namespace platform::joystick
