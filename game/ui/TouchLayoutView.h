#pragma once
// Puts the display's on-screen controls where the player's touch layout
// says: the HUD scale on the display's canvases (the whole display grows or
// shrinks at once and keeps its corners; a narrow screen gets at most the
// scale HudArrangement allows it), the left-handed mirror (of the whole
// display), the compact arrangement on a short screen, and each control
// the player moved at its stored place and size, kept on the screen. Followers (the weapon icon beside the weapon
// switch) sit beside the control they belong to, on the side facing the middle of the screen. A window size change lays
// everything out again, so placements stay the same share of the screen.
//
// Hooks: OnFirstFrame (reads the stored layout), OnFrame (a changed screen
// size lays out again). Expects the set roots and the canvases set by the
// scene; a control missing below its root is skipped.
#include <string>
#include <vector>

#include "game/ui/TouchLayout.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::core {
class GameObject;
}
namespace platform::ui {
class Canvas;
class RectTransform;
}  // namespace platform::ui

namespace game::ui {

class TouchLayoutView : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<TouchLayoutView>& t) { t.Name("TouchLayoutView"); }

  struct Follower {
    platform::core::Ref<platform::ui::RectTransform> follower;
    platform::core::Ref<platform::ui::RectTransform> leader;
    float gap = 0.0f;  // from the leader's side edge to the follower's centre, leader's canvas units
  };

  platform::core::Ref<platform::core::GameObject> footSet;
  platform::core::Ref<platform::core::GameObject> carSet;
  // The canvas the controls live on; its size is the screen the layout uses.
  platform::core::Ref<platform::ui::Canvas> canvas;
  // Further canvases the HUD scale applies to (the weapon canvas).
  std::vector<platform::core::Ref<platform::ui::Canvas>> alsoScaled;
  std::vector<Follower> followers;
  // The display's fixed widgets (HudArrangement) are the canvas's children
  // named this followed by the widget's name (the layout editor's outlines
  // of them carry a prefix).
  std::string fixedWidgetPrefix;

  void OnFirstFrame() override;
  void OnFrame() override;

  // Lays the controls out by `layout` at once.
  void Apply(const TouchLayout& layout);
  // Reads the stored layout and applies it.
  void Reload() { Apply(TouchLayout::Stored()); }
  const TouchLayout& layout() const { return layout_; }
  // The object of a control below its set's root, or null.
  platform::core::GameObject* ControlObject(const TouchControl& control) const;

 private:
  void ApplyScale();
  // The display's widgets outside the two sets (HudArrangement), found by
  // name among the canvas's children.
  void PlaceFixedWidgets(platform::Vec2 screen);
  void PlaceFollowers();

  TouchLayout layout_;
  bool applied_ = false;
  platform::Vec2 laidOutOn_{0.0f};
  std::vector<std::pair<platform::core::Ref<platform::ui::Canvas>, platform::Vec2>> designedReference_;
};

}  // namespace game::ui
