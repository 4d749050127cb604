#pragma once
// A value between `minValue` and `maxValue`, set from code or by pressing
// and dragging along the track. With `wholeNumbers` the value is rounded to
// the nearest whole number (halves to even). `onValueChanged` runs with the
// new value whenever it changes, from code (SetValue) or from a drag, but
// not from SetValueWithoutNotify.
// The look: `fillRect` is stretched from the track's start to the value and
// `handleRect` is anchored at the value (both optional). The track is the
// rectangle of the handle's parent, else of the fill's parent, else this
// object's own.
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

class Slider : public Selectable {
 public:
  static void Describe(core::TypeBuilder<Slider>& t) { t.Name("Slider"); }

  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  core::Ref<RectTransform> fillRect;
  core::Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  float value() const { return Constrain(value_); }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 along the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

  void RefreshLook() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void DragTo(const Vec2& screen);
  RectTransform* Track() const;

  float value_ = 0.0f;
};

}  // namespace platform::ui
