#pragma once
// The player's sound levels: master, effects and music volume (0..1 each)
// and mute, kept in the preferences store and applied to the audio system
// at once. The component sits on the settings panel's sound page and keeps
// its sliders and toggle in step with the stored values: a change stores the
// new value, commits it and is heard at once.
//
// Hooks: OnFirstFrame (shows the stored levels on the widgets, applies them,
// and listens to the widgets). Expects its widget fields set by the scene;
// a missing widget is skipped.
//
// The stored values are read through CheckedPrefs: a level outside 0..1 or
// not a number, or a mute flag other than 0 or 1, falls back to its default
// with one log line; a value stored as another type reads as the default, so
// a damaged store never leaves the game silent or blaring.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Slider;
class Toggle;
}  // namespace platform::ui

namespace game::ui {

class SoundSettings : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<SoundSettings>& t) { t.Name("SoundSettings"); }

  struct Levels {
    float master = 1.0f;
    float effects = 1.0f;
    float music = 1.0f;
    bool muted = false;
  };

  // The stored levels (defaults where nothing usable is stored).
  static Levels Stored();
  // Stores `levels` (committed at once) and applies them.
  static void Store(const Levels& levels);
  // Hands `levels` to the engine's audio system.
  static void Apply(const Levels& levels);
  // Applies the stored levels (the boot scene does this once).
  static void ApplyStored() { Apply(Stored()); }

  platform::core::Ref<platform::ui::Slider> masterSlider;
  platform::core::Ref<platform::ui::Slider> effectsSlider;
  platform::core::Ref<platform::ui::Slider> musicSlider;
  platform::core::Ref<platform::ui::Toggle> muteToggle;

  void OnFirstFrame() override;

 private:
  // The levels the widgets show now (stored values where a widget is missing).
  Levels FromWidgets() const;
  void Changed();
};

}  // namespace game::ui
