#include "game/ui/SoundSettings.h"

#include <cmath>

#include "game/ui/MyPlayerPrefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game::ui {

using platform::core::Log;
using platform::core::Prefs;

namespace {

// A stored level, or `fallback` (with a log line) when what is stored is no
// level at all.
float StoredLevel(const std::string& key, float fallback) {
  if (!Prefs::HasKey(key)) return fallback;
  const float value = Prefs::GetFloat(key, std::nanf(""));
  if (std::isfinite(value) && value >= 0.0f && value <= 1.0f) return value;
  Log::Line("Settings: stored " + key + " is not a level between 0 and 1; using " + std::to_string(fallback));
  return fallback;
}

bool StoredMute() {
  const int value = Prefs::GetInt(MyPlayerPrefs::Mute, 0);
  if (value == 0 || value == 1) return value == 1;
  Log::Line("Settings: stored " + MyPlayerPrefs::Mute + " is neither 0 nor 1; sound stays on");
  return false;
}

}  // namespace

SoundSettings::Levels SoundSettings::Stored() {
  const Levels defaults;
  return {StoredLevel(MyPlayerPrefs::MasterVolume, defaults.master),
          StoredLevel(MyPlayerPrefs::EffectsVolume, defaults.effects),
          StoredLevel(MyPlayerPrefs::MusicVolume, defaults.music), StoredMute()};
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
  auto self = MakeRef<SoundSettings>();
  auto changed = [self] {
    if (auto* s = self.get()) s->Changed();
  };
  for (auto* slider : {masterSlider.get(), effectsSlider.get(), musicSlider.get()})
    if (slider) slider->onValueChanged.AddListener([changed](float) { changed(); });
  if (auto* t = muteToggle.get()) t->onValueChanged.AddListener([changed](bool) { changed(); });
}

SoundSettings::Levels SoundSettings::FromWidgets() const {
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
