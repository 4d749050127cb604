#pragma once
// A picture or a plain-coloured rectangle. `sprite` is drawn tinted by
// `color`; without a sprite the rectangle is filled with `color`.
//   Simple  — the sprite stretched over the rectangle (or fitted inside it,
//             centred, when `preserveAspect`).
//   Sliced  — nine-slice: `border` (left, bottom, right, top, in sprite
//             pixels, times `borderScale` in local units) keeps its size and
//             the middle stretches; borders shrink when the rectangle is
//             smaller than they are.
//   Filled  — only `fillAmount` (0..1) of the picture is drawn: Horizontal
//             from the left (origin 0) or right (1); Vertical from the
//             bottom (0) or top (1); Radial360 sweeping from the bottom (0),
//             right (1), top (2) or left (3), clockwise unless told otherwise.
// Hooks: none; the UiSystem draws it. Expects a RectTransform on its object.
#include "platform/core/Image.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

class Image : public Graphic {
 public:
  static void Describe(core::TypeBuilder<Image>& t) { t.Name("Image"); }

  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  core::ImagePtr sprite;
  Type type = Type::Simple;
  Vec4 border{0.0f};  // left, bottom, right, top (sprite pixels)
  float borderScale = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  // Shorthand for a nine-sliced panel picture.
  void SetSliced(core::ImagePtr picture, float borderPixels, float scale = 1.0f);

  void BuildGeometry(const Rect& rect, float pixelsPerUnit, UiGeometry& out) override;

 private:
  Rect FittedRect(const Rect& rect) const;
  void BuildSimple(const Rect& r, UiGeometry& out) const;
  void BuildSliced(const Rect& r, UiGeometry& out) const;
  void BuildFilled(const Rect& r, UiGeometry& out) const;
  void BuildRadial(const Rect& r, float amount, UiGeometry& out) const;
};

}  // namespace platform::ui
