#pragma once
// Root of a screen-space interface. Everything below the canvas object is
// laid out in reference units: the reference resolution (1920x1080 by
// default) is scaled to the screen by a factor that blends matching the
// width (0) and matching the height (1) in log space. Canvas space has its
// origin at the screen centre, x right, y up; screen space is pixels with
// the origin top left, y down.
//
// Hooks: OnEnable registers the canvas with the UiSystem. Canvases are drawn
// by ascending `sortOrder`, then in creation order; a later canvas is on top
// and receives pointers first. A Canvas below another canvas is ignored (its
// widgets belong to the outer canvas). Reads the screen size from the
// engine's DeviceState.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::ui {

class Canvas : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Canvas>& t) { t.Name("Canvas"); }

  Vec2 referenceResolution{1920.0f, 1080.0f};
  // 0 matches the width, 1 the height; landscape phones vary in width, so
  // the default keeps the reference height.
  float matchWidthOrHeight = 1.0f;
  int sortOrder = 0;
  // False: the canvas is drawn but never hit by pointers.
  bool receivesPointers = true;

  void OnEnable() override;

  // Screen pixels per reference unit.
  float scaleFactor() const;
  // Size of the canvas in reference units (screen size / scale factor).
  Vec2 size() const;
  Vec2 screenSize() const;
  Vec2 CanvasToScreen(const Vec2& canvasPoint) const;
  Vec2 ScreenToCanvas(const Vec2& screenPoint) const;

  // Scale factor for a screen of the given size (the layout rule alone).
  static float ScaleFor(const Vec2& screen, const Vec2& reference, float match);
};

}  // namespace platform::ui
