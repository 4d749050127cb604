#pragma once
// The layout editor reached from the settings panel's controls page: it
// shows stand-ins of the on-foot or the driving set laid out exactly as the
// city's display lays the real controls out (a TouchLayoutView on its own
// canvas), and lets the player drag each one to a new place, change the
// chosen one's size, the HUD scale and the hand, and reset it all. A move
// that would leave the screen stops at its edge; a move or a size that
// would cover any of another control, of the display's fixed widgets
// (HudArrangement, shown as faint outlines) or of the tool bar is
// refused (the stand-in stays where it was allowed). Every change is stored and committed at once
// (a drag when the finger lifts).
//
// Hooks: OnFirstFrame (listens to its widgets). Expects its fields set by
// the scene: the view laying out the stand-ins, the editor's root object
// (shown while open), the widgets; a missing widget is skipped.
#include <string>

#include "game/ui/TouchLayout.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::core {
class GameObject;
}
namespace platform::ui {
class Button;
class Image;
class Label;
class RectTransform;
class Slider;
class Toggle;
}  // namespace platform::ui

namespace game::ui {

class TouchLayoutView;

class TouchLayoutEditor : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<TouchLayoutEditor>& t) { t.Name("TouchLayoutEditor"); }

  platform::core::Ref<TouchLayoutView> view;             // lays the stand-ins out
  platform::core::Ref<platform::core::GameObject> root;  // the editor, shown while open
  platform::core::Ref<platform::ui::Slider> hudScaleSlider;
  platform::core::Ref<platform::ui::Label> hudScaleText;
  platform::core::Ref<platform::ui::Slider> sizeSlider;
  platform::core::Ref<platform::ui::Label> sizeText;
  platform::core::Ref<platform::ui::Label> selectedText;  // names the chosen control
  platform::core::Ref<platform::ui::Toggle> leftHandedToggle;
  platform::core::Ref<platform::ui::Button> footButton;
  platform::core::Ref<platform::ui::Button> carButton;
  platform::core::Ref<platform::ui::Button> resetButton;
  platform::core::Ref<platform::ui::Button> doneButton;
  // The tool bar: no stand-in may go under it (it could not be taken again).
  platform::core::Ref<platform::ui::RectTransform> toolBar;

  void OnFirstFrame() override;

  // Shows the editor with the stored layout, the on-foot set first.
  void Open();
  // Stores the layout and hides the editor.
  void Close();
  bool isOpen() const;
  void ShowSet(TouchSet set);
  TouchSet shownSet() const { return set_; }
  // Chooses the control the size slider changes.
  void Select(const std::string& key);
  const std::string& selected() const { return selected_; }

  // A finger on a stand-in (screen pixels, y down); `key` empty: a finger
  // elsewhere on the editor. A second finger down while one drags pinches:
  // the chosen control's size follows the two fingers' distance (refused
  // like a size from the slider) until either lifts.
  void BeginDrag(const std::string& key, platform::Vec2 screen, int finger = 0);
  void Drag(const std::string& key, platform::Vec2 screen, int finger = 0);
  void EndDrag(const std::string& key, int finger = 0);
  // The chosen control's size on its designed size; false when refused.
  bool SetSize(float scale);
  void SetHudScale(float scale);
  void SetLeftHanded(bool on);
  // Every control back at its designed place, the HUD scale at 100 %,
  // right-handed; stored at once.
  void Reset();
  // The chosen control moved by `units` (reference units, y up), kept on
  // the screen; false when refused. Stored by StoreMove (the pad's stick
  // lets go), as a drag is when the finger lifts.
  // `scale` above 0 sizes it too.
  bool MoveSelectedBy(platform::Vec2 units, float scale = 0.0f);
  void StoreMove() { Store(); }
  // The chosen control's size on its designed size.
  float selectedSize() const;

  const TouchLayout& layout() const { return layout_; }

 private:
  // Moves a control's box to `centre` (screen units from the bottom left)
  // at `scale`, kept on the screen; false when it would crowd another.
  bool Place(const std::string& key, platform::Vec2 centre, float scale);
  platform::Vec2 ToUnits(platform::Vec2 screen) const;
  void Relayout();
  void Store();
  void ShowValues();

  TouchLayout layout_;
  TouchSet set_ = TouchSet::Foot;
  std::string selected_;
  std::string dragging_;
  platform::Vec2 grab_{0.0f};  // the box centre less the finger, screen units
  int dragFinger_ = 0;
  platform::Vec2 dragAt_{0.0f};
  int pinchFinger_ = -1;  // the second finger, -1: none
  platform::Vec2 pinchAt_{0.0f};
  float pinchFrom_ = 1.0f;   // the fingers' distance when the pinch began
  float pinchScale_ = 1.0f;  // the control's size then
};

}  // namespace game::ui
