/*
 * Keeps a constrained value, shows it by moving the anchors of the fill and handle, and turns
 * pointer positions on the track back into values. Code and drags both end in Set, which updates
 * the visuals before it notifies, so a listener sees the slider already in place.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

float Slider::Constrain(float v) const {
  // The limits may be given in either order; a NaN or infinite input becomes the lower one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::nearbyint(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float next = Constrain(v);
  // Read before value_ is overwritten, and constrained again, so the comparison uses what callers
  // could last see under the present limits.
  float current = value();
  value_ = next;
  UpdateVisuals();
  if (notify && next != current) onValueChanged.Invoke(next);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue == minValue) return 0.0f;
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  if (auto* fill = fillRect.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // The fill grows from the far end: t = 0.3 spans anchors 0.7 to 1.
    if (reversed)
      lo[axis] = 1.0f - t;
    else
      hi[axis] = t;
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (auto* handle = handleRect.get()) {
    Vec2 lo = handle->anchorMin, hi = handle->anchorMax;
    // Both anchors meet at the value, so along this axis the handle's size is its sizeDelta alone;
    // across it, the handle stretches with the track.
    lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
    lo[1 - axis] = 0.0f;
    hi[1 - axis] = 1.0f;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::RefreshLook() {
  Selectable::RefreshLook();
  // Repeated on refresh so that edits to the public limits or direction show without a SetValue.
  UpdateVisuals();
}

RectTransform* Slider::Track() const {
  for (auto* r : {handleRect.get(), fillRect.get()}) {
    if (r && r->transform().parent())
      if (auto* parent = r->transform().parent()->gameObject().GetComponent<RectTransform>()) return parent;
  }
  return GetComponent<RectTransform>();
}

void Slider::DragTo(const Vec2& screen) {
  RectTransform* track = Track();
  if (!track) return;
  auto local = track->ScreenToLocalPoint(screen);
  if (!local) return;
  Rect r = track->rect();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float length = horizontal ? r.width : r.height;
  if (length <= 0) return;
  // Measured from the track's minimum corner: with x = -100 and width 200, a local x of 50 gives
  // 0.75, or 0.25 once reversed.
  float t = horizontal ? (local->x - r.x) / length : (local->y - r.y) / length;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) DragTo(e.position);
}

void Slider::OnPointerDrag(const PointerEvent& e) {
  // Checked again on each move, since the slider may be disabled in mid-drag.
  if (IsInteractable()) DragTo(e.position);
}

}  // namespace platform::ui
