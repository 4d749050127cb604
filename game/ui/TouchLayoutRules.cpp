/*
 * Turns a layout into boxes on a screen of a given size, and boxes back into placements. Resolve
 * starts from the fixed widgets, adds the designed boxes, then tests the placements one by one
 * against what is already there. Placements hold centres as shares of the screen for the right
 * hand; mirroring is applied on the way out and undone on the way in.
 */
#include "game/ui/TouchLayoutRules.h"

#include <algorithm>
#include <cmath>

#include "game/ui/HudArrangement.h"
#include "platform/core/Log.h"

namespace game::ui {

using platform::Vec2;
using platform::core::Log;

ControlBox TouchLayoutRules::DesignedBox(const TouchControl& control, Vec2 screen, bool mirrored) {
  const TouchControl* source = &control;
  // A mirrored control takes its partner's place, flipped, but keeps its own size; without a
  // partner it flips its own place.
  if (mirrored && *control.mirrorPartner)
    if (const TouchControl* partner = TouchLayout::Find(control.mirrorPartner)) source = partner;
  ControlBox box;
  box.size = control.size;
  const Vec2 position = HudArrangement::Compact(screen) ? source->compactPosition : source->position;
  const Vec2 pivotPoint = source->anchor * screen + position;
  // Goes from the pivot to the centre. Anchor (1, 0), pivot (1, 0), position (-40, 40) and size
  // 200 x 200 on 1920 x 1080 give the pivot point (1880, 40) and the centre (1780, 140); mirrored,
  // x is 140.
  box.centre = pivotPoint + (Vec2(0.5f) - source->pivot) * source->size;
  if (mirrored) box.centre.x = screen.x - box.centre.x;
  return box;
}

ControlBox TouchLayoutRules::PlacedBox(const TouchControl& control, const TouchPlacement& placement, Vec2 screen,
                                       bool mirrored) {
  ControlBox box;
  const float scale = std::clamp(placement.scale, TouchLayout::kMinControlScale, TouchLayout::kMaxControlScale);
  box.size = control.size * scale;
  box.centre = placement.centre * screen;
  if (mirrored) box.centre.x = screen.x - box.centre.x;
  return box;
}

TouchPlacement TouchLayoutRules::PlacementOf(const TouchControl& control, const ControlBox& box, Vec2 screen,
                                             bool mirrored) {
  TouchPlacement p;
  // Keeps the division below from dividing by zero on an empty screen.
  const Vec2 safe = glm::max(screen, Vec2(1.0f));
  p.centre = box.centre / safe;
  if (mirrored) p.centre.x = 1.0f - p.centre.x;
  p.centre = glm::clamp(p.centre, Vec2(0.0f), Vec2(1.0f));
  const float designed = std::max(control.size.x, 1.0f);
  // The width alone is enough, as a control is scaled alike on both axes.
  p.scale = std::clamp(box.size.x / designed, TouchLayout::kMinControlScale, TouchLayout::kMaxControlScale);
  return p;
}

ControlBox TouchLayoutRules::KeptOnScreen(ControlBox box, Vec2 screen) {
  if (box.size.x > screen.x || box.size.y > screen.y) {
    // One factor for both axes keeps the proportions.
    const float shrink = std::min(screen.x / box.size.x, screen.y / box.size.y);
    box.size *= shrink;
  }
  const Vec2 half = box.size * 0.5f;
  // A box 200 wide centred at 950 on a 1000 wide screen moves to 900. The inner max keeps the
  // upper limit from falling below the lower one.
  box.centre = glm::clamp(box.centre, half, glm::max(half, screen - half));
  return box;
}

float TouchLayoutRules::OverlapShare(const ControlBox& a, const ControlBox& b) {
  const Vec2 low = glm::max(a.min(), b.min());
  const Vec2 high = glm::min(a.max(), b.max());
  // Boxes that merely share an edge count as apart, so controls may touch.
  if (high.x <= low.x || high.y <= low.y) return 0.0f;
  const float shared = (high.x - low.x) * (high.y - low.y);
  const float smaller = std::min(a.size.x * a.size.y, b.size.x * b.size.y);
  return smaller > 0.0f ? std::min(shared / smaller, 1.0f) : 1.0f;
}

bool TouchLayoutRules::Crowds(const ControlBox& box, const std::vector<ControlBox>& others) {
  return std::any_of(others.begin(), others.end(),
                     [&](const ControlBox& other) { return OverlapShare(box, other) > 0.0f; });
}

std::vector<PlacedControl> TouchLayoutRules::Resolve(const TouchLayout& layout, TouchSet set, Vec2 screen) {
  // A placement that meets anything laid out before it goes back to its
  // designed place; the designed place may in turn meet a placement already
  // taken, so that one goes back too, until none meets another (the
  // designed layout is clear of itself, so this ends).
  std::vector<std::string> refused;
  auto isRefused = [&](const TouchControl& c) {
    return std::find(refused.begin(), refused.end(), c.key) != refused.end();
  };
  for (;;) {
    std::vector<PlacedControl> result;
    std::vector<ControlBox> taken = HudArrangement::Boxes(screen, layout.leftHanded);
    for (const TouchControl& c : TouchLayout::Controls()) {
      // Designed boxes all go in before a placement is tested, so a placement gives way to them
      // whatever the order in Controls().
      if (c.set != set || (layout.placed.count(c.key) && !isRefused(c))) continue;
      PlacedControl p{&c, DesignedBox(c, screen, layout.leftHanded), false, 1.0f};
      taken.push_back(p.box);
      result.push_back(p);
    }
    const TouchControl* crowding = nullptr;
    for (const TouchControl& c : TouchLayout::Controls()) {
      auto it = layout.placed.find(c.key);
      if (c.set != set || it == layout.placed.end() || isRefused(c)) continue;
      PlacedControl p{&c, KeptOnScreen(PlacedBox(c, it->second, screen, layout.leftHanded), screen), true, 1.0f};
      // Read back from the box, as KeptOnScreen may have shrunk it.
      p.scale = p.box.size.x / std::max(c.size.x, 1.0f);
      if (Crowds(p.box, taken)) {
        crowding = &c;
        break;
      }
      taken.push_back(p.box);
      result.push_back(p);
    }
    if (!crowding) return result;
    Log::Line(std::string("Touch layout: the stored place of \"") + crowding->key +
              "\" covers another control; it keeps its designed place");
    // One placement is dropped per pass and everything is laid out anew, because its designed box
    // may now meet a placement accepted before. Each pass adds a different key, so the passes are
    // at most one more than the placements.
    refused.push_back(crowding->key);
  }
}

}  // namespace game::ui
