/*
 * Carries the sound levels between the preferences, the panel's widgets and the audio system.
 * Changed takes a full set of levels from FromWidgets and gives it to Store, which saves it and
 * then calls Apply. Stored and Apply need no component, so the levels can be applied without the
 * settings panel.
 */
#include "game/ui/SoundSettings.h"

#include "game/ui/CheckedPrefs.h"
#include "game/ui/MyPlayerPrefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game::ui {

using platform::core::Prefs;

SoundSettings::Levels SoundSettings::Stored() {
  const Levels defaults;
  // The values are matched to the fields of Levels by position, so this order must follow the
  // struct: master, effects, music, muted.
  return {CheckedPrefs::GetFloat(MyPlayerPrefs::MasterVolume, defaults.master, 0.0f, 1.0f),
          CheckedPrefs::GetFloat(MyPlayerPrefs::EffectsVolume, defaults.effects, 0.0f, 1.0f),
          CheckedPrefs::GetFloat(MyPlayerPrefs::MusicVolume, defaults.music, 0.0f, 1.0f),
          CheckedPrefs::GetInt(MyPlayerPrefs::Mute, defaults.muted ? 1 : 0, 0, 1) == 1};
}

void SoundSettings::Store(const Levels& levels) {
  Prefs::SetFloat(MyPlayerPrefs::MasterVolume, levels.master);
  Prefs::SetFloat(MyPlayerPrefs::EffectsVolume, levels.effects);
  Prefs::SetFloat(MyPlayerPrefs::MusicVolume, levels.music);
  Prefs::SetInt(MyPlayerPrefs::Mute, levels.muted ? 1 : 0);
  Prefs::Save();
  Apply(levels);
}

void SoundSettings::Apply(const Levels& levels) {
  // Without a running engine there is no audio system to set, and the call does nothing.
  if (!platform::core::Engine::HasCurrent()) return;
  platform::core::Engine::Current().System<platform::audio::AudioSystem>().SetLevels(
      {levels.master, levels.effects, levels.music, levels.muted});
}

void SoundSettings::OnFirstFrame() {
  const Levels stored = Stored();
  // Shown with notice, so the widgets' own read-outs follow; storing starts
  // only after this.
  if (auto* s = masterSlider.get()) s->SetValue(stored.master);
  if (auto* s = effectsSlider.get()) s->SetValue(stored.effects);
  if (auto* s = musicSlider.get()) s->SetValue(stored.music);
  if (auto* t = muteToggle.get()) t->SetIsOn(stored.muted);
  Apply(stored);
  // Each listener keeps a Ref to this component and checks it when called, so a widget may outlive
  // the component.
  auto self = MakeRef<SoundSettings>();
  auto changed = [self] {
    if (auto* s = self.get()) s->Changed();
  };
  // Any one change stores all four values, so the listeners need not know which widget they belong
  // to.
  for (auto* slider : {masterSlider.get(), effectsSlider.get(), musicSlider.get()})
    if (slider) slider->onValueChanged.AddListener([changed](float) { changed(); });
  if (auto* t = muteToggle.get()) t->onValueChanged.AddListener([changed](bool) { changed(); });
}

SoundSettings::Levels SoundSettings::FromWidgets() const {
  // A widget that is missing leaves its stored level in place, so storing the result does not
  // reset it.
  Levels levels = Stored();
  if (auto* s = masterSlider.get()) levels.master = s->value();
  if (auto* s = effectsSlider.get()) levels.effects = s->value();
  if (auto* s = musicSlider.get()) levels.music = s->value();
  if (auto* t = muteToggle.get()) levels.muted = t->isOn();
  return levels;
}

void SoundSettings::Changed() {
  Store(FromWidgets());
}

}  // namespace game::ui
