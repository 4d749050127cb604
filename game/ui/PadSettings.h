#pragma once
// The game controller's settings: how fast the right stick turns the view
// (degrees per second at full push), the sticks' dead zone and the right
// stick's own invert-look choice, kept in the preferences store ("PADSNS",
// "PADDZ", "PADINVY"). The dead zone reaches the input service at once; the
// look reads speed and invert on its first frame (the next entry to the
// city). The component sits on the settings panel's gamepad page and keeps
// its sliders and toggle in step with the store: every change is stored and
// committed at once.
//
// Stored values are read with their ranges (CheckedPrefs): anything outside
// falls back to the default with one log line.
//
// Hooks: OnFirstFrame (shows the stored values, applies them, listens to the
// widgets). A missing widget is skipped.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Slider;
class Toggle;
}  // namespace platform::ui

namespace game::ui {

class PadSettings : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<PadSettings>& t) { t.Name("PadSettings"); }

  static constexpr float kMinLookSpeed = 30.0f, kMaxLookSpeed = 360.0f, kDefaultLookSpeed = 150.0f;
  static constexpr float kMinDeadZone = 0.05f, kMaxDeadZone = 0.5f, kDefaultDeadZone = 0.2f;

  struct Values {
    float lookSpeed = kDefaultLookSpeed;
    float deadZone = kDefaultDeadZone;
    bool invertLook = false;
  };

  static Values Stored();
  // Stores `values` (committed at once) and applies them.
  static void Store(const Values& values);
  // Hands the dead zone to the input service.
  static void Apply(const Values& values);
  static void ApplyStored() { Apply(Stored()); }

  platform::core::Ref<platform::ui::Slider> lookSpeedSlider;
  platform::core::Ref<platform::ui::Slider> deadZoneSlider;
  platform::core::Ref<platform::ui::Toggle> invertLookToggle;

  void OnFirstFrame() override;

 private:
  void Changed();
};

}  // namespace game::ui
