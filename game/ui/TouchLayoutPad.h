#pragma once
// The layout editor worked with the game controller. While the editor is
// open and a pad is attached, the menu's focus ring (PadNavigator, its root
// the editor then) moves by d-pad between the stand-ins and the tool bar's
// widgets, and the stand-in it rings is the chosen control; the left stick
// moves that control (kMoveSpeed reference units a second at full push,
// kept on the screen and refused over another, stored when the stick lets
// go), the right shoulder makes it bigger and the left one smaller (by
// kSizeStep, stored at once), X saves and closes the editor, Y resets the
// layout; A presses the ringed tool bar button and B closes (both as the
// ring works every panel).
//
// Hooks: OnFrame (real time, so it works whatever the time scale),
// OnDisable (the stick handed back to the ring). Expects the editor and
// the navigator set by the scene.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace game::ui {

class PadNavigator;
class TouchLayoutEditor;

class TouchLayoutPad : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<TouchLayoutPad>& t) { t.Name("TouchLayoutPad"); }

  static constexpr float kMoveSpeed = 600.0f;
  static constexpr float kSizeStep = 0.1f;

  platform::core::Ref<TouchLayoutEditor> editor;
  platform::core::Ref<PadNavigator> navigator;

  void OnFrame() override;
  void OnDisable() override;

 private:
  void LetGo();

  bool moving_ = false;
};

}  // namespace game::ui
