#pragma once
// Base of every drawn widget (Image, Label). A graphic has a colour, can be
// a pointer target, and produces triangles for its rectangle. Buttons and
// toggles tint it through a separate transition colour, so code that sets
// `color` keeps its choice. Expects a RectTransform on its object (without
// one it fills its parent's rectangle). No hooks; the UiSystem asks for its
// geometry during layout.
#include "platform/core/Component.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiGeometry.h"

namespace platform::ui {

class RectTransform;

class Graphic : public core::Component {
 public:
  Color color{1, 1, 1, 1};
  // Whether pointers can hit this graphic (and through it the handlers on
  // its object and parents).
  bool raycastTarget = true;

  // Appends triangles for `rect` (local units, relative to the pivot).
  // `pixelsPerUnit` is how many screen pixels one local unit covers, for
  // crisp text and borders.
  virtual void BuildGeometry(const Rect& rect, float pixelsPerUnit, UiGeometry& out) = 0;

  // Multiplies `color` when drawn (the pressed or disabled look).
  void SetTransitionColor(const Color& c) { transitionColor_ = c; }
  const Color& transitionColor() const { return transitionColor_; }

  RectTransform* rectTransform() const;
  // The local rectangle this graphic fills.
  Rect rect() const;

 private:
  Color transitionColor_{1, 1, 1, 1};
};

}  // namespace platform::ui
