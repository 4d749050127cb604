#pragma once
// The player's touch layout, kept in the preferences store: the HUD scale
// (0.75-1.5 of the designed size, the whole display and its on-screen
// controls at once), the left-handed mirror (joystick right, fire left, the
// driving pedals and steering mirrored) and where the player put each
// on-screen control of the on-foot and the driving set, and at what size.
//
// A placement is the control's centre as a share of the screen (0..1 each
// way, from the bottom left), so it follows window size changes, written in
// the right-handed frame (the mirror flips it like the defaults), and a size
// factor on the designed size. Controls the player never moved keep their
// designed corner and distance to the screen edges.
//
// Reading is range-checked (CheckedPrefs): a HUD scale or size factor
// outside its range reads as the default, a centre off the screen (a control
// stored at -5000) drops that placement; each with one log line. Store()
// writes every value and commits at once.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace game::ui {

enum class TouchSet { Foot, Car };

// One on-screen control as the display builds it: its object below its
// set's root, and its designed rectangle in the 1920x1080 reference frame;
// on a short screen (the compact arrangement, see HudArrangement) its pivot
// sits at `compactPosition` from the same anchor instead, nearer the corner.
struct TouchControl {
  const char* key;  // names its stored values
  TouchSet set;
  const char* object;      // object name below the set's root
  const char* captionKey;  // string-table key naming it in the layout editor
  platform::Vec2 anchor;   // the screen corner (or edge) it keeps its distance to
  platform::Vec2 pivot;
  platform::Vec2 position;  // the pivot's offset from the anchor
  platform::Vec2 size;
  // The control whose mirrored place this one takes in the left-handed
  // layout (the steering pair swaps, so left stays left); empty: its own.
  const char* mirrorPartner;
  platform::Vec2 compactPosition;
};

// A rectangle in the display's reference units from the screen's bottom
// left corner.
struct ControlBox {
  platform::Vec2 centre{0.0f};
  platform::Vec2 size{0.0f};
  platform::Vec2 min() const { return centre - size * 0.5f; }
  platform::Vec2 max() const { return centre + size * 0.5f; }
};

struct TouchPlacement {
  platform::Vec2 centre{0.5f};  // share of the screen, right-handed frame
  float scale = 1.0f;           // on the designed size
};

struct TouchLayout {
  // Up to 150 %: above 120 % the display takes its compact arrangement (see
  // HudArrangement), which fits the 720 reference units a 150 % display
  // leaves on a 16:9 screen.
  static constexpr float kMinHudScale = 0.75f, kMaxHudScale = 1.5f;
  static constexpr float kMinControlScale = 0.5f, kMaxControlScale = 2.0f;
  static const std::string HudScaleKey;    // "HUDS"
  static const std::string LeftHandedKey;  // "LEFTY"

  float hudScale = 1.0f;
  bool leftHanded = false;
  std::map<std::string, TouchPlacement> placed;  // by control key

  // Every editable control of both sets, in the order they are laid out.
  static const std::vector<TouchControl>& Controls();
  static const TouchControl* Find(std::string_view key);
  // The store key of one value ('X', 'Y' or 'S') of a control's placement.
  static std::string PlacementKey(const TouchControl& control, char field);

  static TouchLayout Stored();
  // Writes the scale, the mirror and every placement (and removes the
  // values of controls not placed), then commits.
  void Store() const;
};

}  // namespace game::ui
