#pragma once
// Works an interface with the game controller: while `root` names an
// object (the menu's canvas, the city's open panel) and a pad is attached,
// the d-pad or the left stick moves a focus between the buttons, check boxes
// and sliders below it that a finger could reach now (interactable, shown,
// and on top at their centre, so a panel's dimmed background keeps the
// widgets behind it out), A confirms (a button is pressed, a check box
// flipped), left / right move a focused slider by a twentieth of its range
// (one step for whole numbers), and B or Start are Escape (the input
// service's navigation mode, set here every frame). The ring, an outline
// drawn on its own canvas above everything, frames the focus while the pad
// is the device used last.
//
// A held direction repeats after kRepeatDelay, then every kRepeatInterval
// (real time, so it works while the game is paused). When the focused widget
// goes away the first reachable one in the hierarchy takes the focus.
//
// Hooks: OnFrame (navigation, the ring), OnDisable (the navigation mode
// off, the ring hidden).
#include <functional>
#include <vector>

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
class Selectable;
}  // namespace platform::ui

namespace game::ui {

class PadNavigator : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<PadNavigator>& t) { t.Name("PadNavigator"); }

  static constexpr float kRepeatDelay = 0.4f;
  static constexpr float kRepeatInterval = 0.15f;
  static constexpr float kSliderSteps = 20.0f;
  static constexpr float kRingMargin = 10.0f;  // reference units around the focus

  // The object whose widgets the pad works now, or null (play goes on).
  std::function<platform::core::GameObject*()> root;
  // The ring's rectangle, on a canvas of its own (set by the builder).
  platform::core::Ref<platform::ui::RectTransform> ring;
  platform::core::Ref<platform::ui::Canvas> ringCanvas;
  // False: only the d-pad moves the focus (the left stick is another's,
  // the layout editor's while it is open).
  bool stickNavigates = true;

  void OnFrame() override;
  void OnDisable() override;

  platform::ui::Selectable* focused() const { return focus_.get(); }
  // The widgets the pad can reach below `root`, in hierarchy order.
  std::vector<platform::ui::Selectable*> Reachable(platform::core::GameObject& rootObject) const;
  // One step in a screen direction (x right, y down); false when nothing lies that way.
  bool Move(const platform::Vec2& direction, const std::vector<platform::ui::Selectable*>& reachable);
  void Confirm();

 private:
  platform::Vec2 DirectionHeld() const;
  void ShowRing(bool show);

  platform::core::Ref<platform::ui::Selectable> focus_;
  platform::Vec2 held_{0.0f};
  float heldFor_ = 0.0f;
  float nextRepeat_ = 0.0f;
};

}  // namespace game::ui
