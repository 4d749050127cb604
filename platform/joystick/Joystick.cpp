/*
 * Turns one finger's pointer events into two axis values and a knob position. A press stores the
 * pointer's id, and drags and releases with another id are ignored. Follow and Release both end in
 * Write, which keeps the value, the knob and the VirtualAxes in step.
 */
#include "platform/joystick/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/joystick/VirtualAxes.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform::joystick {

float Joystick::effectiveRadius() const {
  if (radius > 0.0f) return radius;
  auto* rt = GetComponent<ui::RectTransform>();
  if (!rt) return 1.0f;
  Vec2 size = rt->size();
  // The floor of 1 keeps Follow from dividing by zero when the rectangle has no size.
  return std::max(std::min(size.x, size.y) * 0.5f, 1.0f);
}

void Joystick::OnPointerDown(const ui::PointerEvent& e) {
  if (pointer_) return;  // one finger at a time
  pointer_ = e.pointerId;
  Follow(e.position);
}

void Joystick::OnPointerDrag(const ui::PointerEvent& e) {
  if (pointer_ && *pointer_ == e.pointerId) Follow(e.position);
}

void Joystick::OnPointerUp(const ui::PointerEvent& e) {
  if (pointer_ && *pointer_ == e.pointerId) Release();
}

// VirtualAxes keeps the last value written, so without this a stick disabled while held would go
// on steering.
void Joystick::OnDisable() {
  if (pointer_) Release();
}

void Joystick::Follow(const Vec2& screen) {
  auto* rt = GetComponent<ui::RectTransform>();
  if (!rt) return;
  std::optional<Vec2> local = rt->ScreenToLocalPoint(screen);
  if (!local) return;
  Vec2 offset = *local - rt->rect().center();
  float r = effectiveRadius();
  float len = glm::length(offset);
  // Scaling keeps the direction. With r = 160 an offset of (240, 0) becomes (160, 0) and reads (1,
  // 0). At (6, 0) the length is 0.0375, below the default dead zone, so the axes read 0 although
  // the knob still moves.
  if (len > r) offset *= r / len;
  Vec2 v = offset / r;
  if (glm::length(v) < deadZone) v = Vec2(0.0f);
  Write(v, offset);
}

void Joystick::Release() {
  pointer_.reset();
  Write(Vec2(0.0f), Vec2(0.0f));
}

void Joystick::Write(const Vec2& v, const Vec2& knobOffset) {
  value_ = v;
  if (auto* k = knob.get()) k->anchoredPosition = knobOffset;
  VirtualAxes::SetAxis(horizontalAxis, v.x);
  VirtualAxes::SetAxis(verticalAxis, v.y);
}

Joystick& BuildJoystick(core::Transform& parent) {
  core::GameObject& base = core::GameObject::Create("Joystick", &parent);
  auto& rt = base.AddComponent<ui::RectTransform>();
  rt.SetAnchors(Vec2(0, 0), Vec2(0, 0));
  rt.anchoredPosition = Vec2(260, 260);
  rt.sizeDelta = Vec2(320, 320);
  base.AddComponent<ui::Image>().color = Vec4(0.85f, 0.88f, 0.95f, 0.30f);
  core::GameObject& knob = core::GameObject::Create("Knob", &base.transform());
  auto& krt = knob.AddComponent<ui::RectTransform>();
  krt.sizeDelta = Vec2(140, 140);
  auto& image = knob.AddComponent<ui::Image>();
  image.color = Vec4(0.95f, 0.96f, 1.0f, 0.65f);
  // Presses on the knob must reach the base, which holds the Joystick.
  image.raycastTarget = false;
  auto& stick = base.AddComponent<Joystick>();
  stick.knob = core::RefTo(&krt);
  return stick;
}

}  // namespace platform::joystick
