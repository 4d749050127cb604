#pragma once
// Where each on-screen control of a touch layout goes on a screen of a given
// size, and the rules a placement must keep: inside the screen, and never
// covering more than half of another control of its set (of the smaller of
// the two). Boxes are in the display's reference units from the screen's
// bottom left corner, the size the HUD scale leaves the screen at.
#include <string>
#include <vector>

#include "game/ui/TouchLayout.h"
#include "platform/core/Math.h"

namespace game::ui {

struct ControlBox {
  platform::Vec2 centre{0.0f};
  platform::Vec2 size{0.0f};
  platform::Vec2 min() const { return centre - size * 0.5f; }
  platform::Vec2 max() const { return centre + size * 0.5f; }
};

struct PlacedControl {
  const TouchControl* control = nullptr;
  ControlBox box;
  bool placed = false;  // false: at its designed place
  float scale = 1.0f;   // on the designed size
};

class TouchLayoutRules {
 public:
  static constexpr float kMaxOverlap = 0.5f;

  // The designed place of `control` on a screen of `screen` units, mirrored
  // for the left hand when asked.
  static ControlBox DesignedBox(const TouchControl& control, platform::Vec2 screen, bool mirrored);
  // Where a placement puts it (not yet kept on the screen).
  static ControlBox PlacedBox(const TouchControl& control, const TouchPlacement& placement, platform::Vec2 screen,
                              bool mirrored);
  // The placement that puts `control` at `box` (the inverse of PlacedBox).
  static TouchPlacement PlacementOf(const TouchControl& control, const ControlBox& box, platform::Vec2 screen,
                                    bool mirrored);
  // The box moved (and if it must, shrunk) so that it lies inside the screen.
  static ControlBox KeptOnScreen(ControlBox box, platform::Vec2 screen);
  // The area two boxes share over the smaller one's area (0..1).
  static float OverlapShare(const ControlBox& a, const ControlBox& b);
  // True when `box` covers more than kMaxOverlap of one of `others` (or
  // they of it).
  static bool Crowds(const ControlBox& box, const std::vector<ControlBox>& others);
  // Every control of `set` as the layout puts it: the designed ones first,
  // then each placement kept on the screen; a placement that would crowd a
  // control already laid out falls back to its designed place, with one log
  // line.
  static std::vector<PlacedControl> Resolve(const TouchLayout& layout, TouchSet set, platform::Vec2 screen);
};

}  // namespace game::ui
