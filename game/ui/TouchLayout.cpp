/*
 * Holds the table of on-screen controls and moves the player's layout between memory and the
 * preferences. Stored and Store both walk that table and build their keys with PlacementKey, so a
 * control is read back under the names it was written with. A control absent from `placed` has its
 * designed place, and Store keeps that meaning by deleting its values. Entries of `placed` whose
 * key is not in the table are not written.
 */
#include "game/ui/TouchLayout.h"

#include <cmath>

#include "game/ui/CheckedPrefs.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace game::ui {

using platform::Vec2;
using platform::core::Log;
using platform::core::Prefs;

const std::string TouchLayout::HudScaleKey = "HUDS";
const std::string TouchLayout::LeftHandedKey = "LEFTY";

// The table is built on the first call and never changes, so the pointers Find returns stay valid.
// Each key is part of the stored names, so renaming one loses the player's placement. As an
// example of a row, CarPedal hangs its lower right corner 60 left of and 60 above the screen's
// lower right corner; in the 1920 wide frame it covers x 1670 to 1860 and y 60 to 340. In the
// compact place the brake ends at 30 + 210 = 240 and the handbrake starts at 255, leaving a gap of
// 15.
const std::vector<TouchControl>& TouchLayout::Controls() {
  // The places the display's builders give them (content/hud, content/cars);
  // the display's scene test holds the two to each other. The last pair is
  // the compact place (HudArrangement): the corners' margins halved, the
  // weapon switch down beside the aim button, the driving set's bottom row
  // on the edge with the handbrake and boost right above it.
  static const std::vector<TouchControl> controls = {
      {"FootJoystick",
       TouchSet::Foot,
       "Joystick",
       "Layout Joystick",
       {0, 0},
       {0.5f, 0.5f},
       {260, 260},
       {320, 320},
       "",
       {220, 220}},
      {"FootFire",
       TouchSet::Foot,
       "FireButton",
       "Fire",
       {1, 0},
       {0.5f, 0.5f},
       {-300, 240},
       {250, 250},
       "",
       {-280, 180}},
      {"FootAim", TouchSet::Foot, "AimButton", "Aim", {1, 0}, {0.5f, 0.5f}, {-95, 350}, {140, 140}, "", {-75, 280}},
      {"FootLookBack",
       TouchSet::Foot,
       "LookBackButton",
       "Look Back",
       {1, 0},
       {0.5f, 0.5f},
       {-110, 150},
       {120, 120},
       "",
       {-70, 100}},
      {"FootWeapons",
       TouchSet::Foot,
       "WeaponPanel",
       "Layout Weapons",
       {1, 0},
       {0.5f, 0.5f},
       {-330, 470},
       {420, 96},
       "",
       {-360, 360}},
      {"CarSteerLeft",
       TouchSet::Car,
       "Steer Left",
       "Drive Left",
       {0, 0},
       {0, 0},
       {60, 60},
       {210, 210},
       "CarSteerRight",
       {30, 30}},
      {"CarSteerRight",
       TouchSet::Car,
       "Steer Right",
       "Drive Right",
       {0, 0},
       {0, 0},
       {280, 60},
       {210, 210},
       "CarSteerLeft",
       {250, 30}},
      {"CarPedal", TouchSet::Car, "Pedal", "Drive Gas", {1, 0}, {1, 0}, {-60, 60}, {190, 280}, "", {-30, 30}},
      {"CarBrake", TouchSet::Car, "Brake", "Drive Brake", {1, 0}, {1, 0}, {-260, 60}, {190, 210}, "", {-230, 30}},
      {"CarHandbrake",
       TouchSet::Car,
       "Handbrake",
       "Drive Handbrake",
       {1, 0},
       {1, 0},
       {-260, 300},
       {170, 170},
       "",
       {-240, 255}},
      {"CarBoost", TouchSet::Car, "Boost", "Drive Boost", {1, 0}, {1, 0}, {-60, 350}, {180, 180}, "", {-30, 325}},
      {"CarLookBack",
       TouchSet::Car,
       "LookBackButton",
       "Drive Look Back",
       {0, 0},
       {0.5f, 0.5f},
       {165, 360},
       {210, 130},
       "",
       {135, 320}},
  };
  return controls;
}

const TouchControl* TouchLayout::Find(std::string_view key) {
  for (const TouchControl& c : Controls())
    if (key == c.key) return &c;
  return nullptr;
}

std::string TouchLayout::PlacementKey(const TouchControl& control, char field) {
  // Gives "TLX.FootFire" for FootFire and 'X'. The first part must be a std::string, since adding
  // a char to a literal would move a pointer instead of joining text.
  return std::string("TL") + field + "." + control.key;
}

TouchLayout TouchLayout::Stored() {
  TouchLayout layout;
  layout.hudScale = CheckedPrefs::GetFloat(HudScaleKey, layout.hudScale, kMinHudScale, kMaxHudScale);
  layout.leftHanded = CheckedPrefs::GetInt(LeftHandedKey, 0, 0, 1) == 1;
  for (const TouchControl& c : Controls()) {
    const std::string xKey = PlacementKey(c, 'X'), yKey = PlacementKey(c, 'Y');
    // A control that was never moved has neither key and is passed over without a log line; one
    // key alone goes on to the check below.
    if (!Prefs::HasKey(xKey) && !Prefs::HasKey(yKey)) continue;
    // Every number from 0 to 1 is a real position, so NaN serves as the default that marks a
    // coordinate as unusable. One bad coordinate drops the whole placement.
    const float x = CheckedPrefs::GetFloat(xKey, std::nanf(""), 0.0f, 1.0f);
    const float y = CheckedPrefs::GetFloat(yKey, std::nanf(""), 0.0f, 1.0f);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      Log::Line(std::string("Touch layout: the stored place of \"") + c.key +
                "\" is not on the screen; it keeps its designed place");
      continue;
    }
    TouchPlacement p;
    p.centre = Vec2(x, y);
    // A bad size, unlike a bad centre, does not cost the placement: the control stays where it was
    // put, at its designed size.
    p.scale = CheckedPrefs::GetFloat(PlacementKey(c, 'S'), 1.0f, kMinControlScale, kMaxControlScale);
    layout.placed[c.key] = p;
  }
  return layout;
}

void TouchLayout::Store() const {
  Prefs::SetFloat(HudScaleKey, hudScale);
  Prefs::SetInt(LeftHandedKey, leftHanded ? 1 : 0);
  for (const TouchControl& c : Controls()) {
    auto it = placed.find(c.key);
    if (it == placed.end()) {
      // Values left from an earlier layout would bring the old placement back at the next read, so
      // all three are removed.
      for (char field : {'X', 'Y', 'S'}) Prefs::DeleteKey(PlacementKey(c, field));
      continue;
    }
    Prefs::SetFloat(PlacementKey(c, 'X'), it->second.centre.x);
    Prefs::SetFloat(PlacementKey(c, 'Y'), it->second.centre.y);
    Prefs::SetFloat(PlacementKey(c, 'S'), it->second.scale);
  }
  // One commit after the loop covers the scale, the mirror and every control.
  Prefs::Save();
}

}  // namespace game::ui
