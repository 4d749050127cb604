#pragma once
// How the city's display arranges itself on a screen of a given shape and
// HUD scale, beyond the two control sets (TouchLayout): the widgets that
// stay in place whatever the player edits (the status panel, the health
// bar, the minimap, the menu buttons' row, the tutorial button, the frame
// rate, the pickup and drive buttons), in two arrangements:
// - designed: as the display's builders make them (content/hud);
// - compact: on a screen shorter than kCompactBelowHeight reference units
//   (a HUD scale above 120 % on a landscape screen), the minimap goes to
//   the top corner with the health bar, the tutorial button and the menu
//   buttons' row beside it, the status panel alone in the other corner, and
//   the pickup and drive buttons lower; the control sets take their own
//   compact places (TouchControl::compactPosition), so every control keeps
//   its size and none meets another down to the 720 units of a 150 %
//   display.
// The left-handed mirror mirrors all of them with the control sets (the
// minimap and the menu row on the right, the status panel on the left), so
// the controls of each side stay clear of the corner above them.
//
// A screen narrower than kMinCanvasWidth units at the chosen HUD scale
// (a 4:3 tablet above 112 %) gets the largest scale that leaves it that
// wide: the controls of the two sides and the pickup buttons between them
// need it.
#include <string>
#include <vector>

#include "game/ui/TouchLayout.h"
#include "platform/core/Math.h"

namespace game::ui {

struct HudWidget {
  const char* object;  // its name on the display's canvas
  platform::Vec2 anchor;
  platform::Vec2 pivot;
  platform::Vec2 position;  // the pivot's offset from the anchor
  platform::Vec2 size;
  platform::Vec2 compactAnchor;
  platform::Vec2 compactPosition;
  bool control;  // takes a finger (false: a display the controls keep clear of)
};

class HudArrangement {
 public:
  static constexpr float kReferenceHeight = 1080.0f;
  static constexpr float kCompactBelowHeight = 900.0f;
  static constexpr float kMinCanvasWidth = 1280.0f;

  static const std::vector<HudWidget>& Widgets();
  static const HudWidget* Find(const std::string& object);

  // The HUD scale a screen of `pixels` takes for the player's `chosen` one.
  static float EffectiveHudScale(float chosen, platform::Vec2 pixels);
  // The display's size in reference units on a screen of `pixels`.
  static platform::Vec2 CanvasSize(float chosen, platform::Vec2 pixels);
  static bool Compact(platform::Vec2 canvas) { return canvas.y < kCompactBelowHeight; }

  // A widget's anchoring on a screen of `canvas` units, mirrored when asked.
  struct Anchoring {
    platform::Vec2 anchor, pivot, position;
  };
  static Anchoring Place(const HudWidget& widget, platform::Vec2 canvas, bool mirrored);
  static ControlBox Box(const HudWidget& widget, platform::Vec2 canvas, bool mirrored);
  // The boxes of every widget the control sets must keep clear of.
  static std::vector<ControlBox> Boxes(platform::Vec2 canvas, bool mirrored);
};

}  // namespace game::ui
