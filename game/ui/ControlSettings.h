#pragma once
// The settings panel's controls page: invert vertical look, steering by
// tilt or by the on-screen buttons, auto-accelerate, the tilt's sensitivity
// and neutral zone, and "calibrate", which stores the tilt read at the tap
// as the rest angle. Every change is stored and committed at once; the
// player's look and the driven car read them when the city starts.
//
// Hooks: OnFirstFrame (shows the stored values, then listens to the
// widgets). Expects its widget fields set by the scene; a missing widget is
// skipped.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Button;
class Label;
class Slider;
class Toggle;
}  // namespace platform::ui

namespace game::ui {

class ControlSettings : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<ControlSettings>& t) { t.Name("ControlSettings"); }

  platform::core::Ref<platform::ui::Toggle> invertLookToggle;
  platform::core::Ref<platform::ui::Toggle> tiltToggle;
  platform::core::Ref<platform::ui::Toggle> autoAccelerateToggle;
  platform::core::Ref<platform::ui::Slider> tiltSensitivitySlider;
  platform::core::Ref<platform::ui::Slider> neutralZoneSlider;
  platform::core::Ref<platform::ui::Button> calibrateButton;
  platform::core::Ref<platform::ui::Label> calibrateText;  // shows the stored rest angle

  void OnFirstFrame() override;
  // Stores the tilt read now as the rest angle.
  void Calibrate();

 private:
  void Changed();
  void ShowRest();
};

}  // namespace game::ui
