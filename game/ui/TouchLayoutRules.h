#pragma once
// Where each on-screen control of a touch layout goes on a screen of a given
// size, and the rules a placement must keep: inside the screen, and clear of
// every other control of its set and of the display's fixed widgets
// (HudArrangement). Boxes are in the display's reference units from the screen's
// bottom left corner, the size the HUD scale leaves the screen at.
#include <string>
#include <vector>

#include "game/ui/TouchLayout.h"
#include "platform/core/Math.h"

namespace game::ui {

struct PlacedControl {
  const TouchControl* control = nullptr;
  ControlBox box;
  bool placed = false;  // false: at its designed place
  float scale = 1.0f;   // on the designed size
};

class TouchLayoutRules {
 public:
  // The designed place of `control` on a screen of `screen` units (its
  // compact place on a short screen), mirrored for the left hand when asked.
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
  // True when `box` shares any area with one of `others`.
  static bool Crowds(const ControlBox& box, const std::vector<ControlBox>& others);
  // Every control of `set` as the layout puts it: the designed ones first,
  // then each placement kept on the screen; a placement that would meet a
  // fixed widget or a control already laid out falls back to its designed
  // place, with one log line (and so, in turn, does one its designed place
  // would meet).
  static std::vector<PlacedControl> Resolve(const TouchLayout& layout, TouchSet set, platform::Vec2 screen);
};

}  // namespace game::ui
