// The sound levels: what the sound page shows and stores, how the levels
// reach the sources of each group at once, and what a damaged store gives.
#include "game/ui/SoundSettings.h"

#include <cmath>
#include <limits>

#include "game/ui/MyPlayerPrefs.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::MyPlayerPrefs;
using game::ui::SoundSettings;
using platform::audio::AudioGroup;
using platform::audio::AudioSource;

// Drives the sound page through real widgets and audio sources and reads the result from both
// ends: the volume a source ends up with and the value kept in the preferences. Looping speakers,
// one per group, are created first, then a page with its sliders and toggle wired by hand, and a
// step lets the page take them up. From there a test moves widgets or seeds the store beforehand,
// and steps again before listening after a change. The last test needs no page and goes straight
// to the static load and apply calls.
class SoundSettingsTest : public testing_support::TestWorld {
 protected:
  AudioSource& Playing(AudioGroup group) {
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    // 80000 samples at 8000 a second last ten seconds, and with looping on the source cannot run
    // out during a test. The sample height of 0.1 does not enter the expected volumes.
    source.clip = audio::AudioClip::FromSamples("tone", std::vector<float>(80000, 0.1f), 1, 8000);
    source.loop = true;
    source.group = group;
    source.Play();
    return source;
  }
  // The widgets are assigned after the component is added, so a caller steps once before reading
  // or moving them.
  SoundSettings& Page() {
    auto& page = GameObject::Create("SoundPage");
    auto& settings = page.AddComponent<SoundSettings>();
    auto slider = [&](const char* name) {
      auto& s = GameObject::Create(name, &page.transform()).AddComponent<ui::Slider>();
      return RefTo(&s);
    };
    settings.masterSlider = slider("Master");
    settings.effectsSlider = slider("Effects");
    settings.musicSlider = slider("Music");
    settings.muteToggle = RefTo(&GameObject::Create("Mute", &page.transform()).AddComponent<ui::Toggle>());
    return settings;
  }
};

TEST_F(SoundSettingsTest, EachLevelReachesItsGroupAtOnceAndMuteSilencesAll) {
  AudioSource& game = Playing(AudioGroup::Game);
  AudioSource& click = Playing(AudioGroup::Interface);
  AudioSource& music = Playing(AudioGroup::Music);
  SoundSettings& page = Page();
  Step();

  page.masterSlider->SetValue(0.5f);
  page.effectsSlider->SetValue(0.4f);
  page.musicSlider->SetValue(0.8f);
  Step();
  // A source's volume is the master level times its group's level: 0.5 * 0.4 = 0.2 for both game
  // and interface sounds, which share the effects slider, and 0.5 * 0.8 = 0.4 for music.
  EXPECT_FLOAT_EQ(game.effectiveVolume(), 0.2f);
  EXPECT_FLOAT_EQ(click.effectiveVolume(), 0.2f);
  EXPECT_FLOAT_EQ(music.effectiveVolume(), 0.4f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(MyPlayerPrefs::EffectsVolume), 0.4f) << "stored at once";

  page.muteToggle->SetIsOn(true);
  Step();
  for (AudioSource* s : {&game, &click, &music}) EXPECT_EQ(s->effectiveVolume(), 0.0f);
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Mute), 1);

  page.muteToggle->SetIsOn(false);
  Step();
  EXPECT_FLOAT_EQ(music.effectiveVolume(), 0.4f) << "muting kept the levels";
}

TEST_F(SoundSettingsTest, ThePageShowsAndAppliesWhatIsStored) {
  Prefs::SetFloat(MyPlayerPrefs::MasterVolume, 0.3f);
  // A stored zero is a valid level and must not be mistaken for a missing one, which would read as
  // 1.
  Prefs::SetFloat(MyPlayerPrefs::MusicVolume, 0.0f);
  Prefs::SetInt(MyPlayerPrefs::Mute, 0);
  AudioSource& music = Playing(AudioGroup::Music);
  AudioSource& game = Playing(AudioGroup::Game);
  SoundSettings& page = Page();
  Step();
  EXPECT_FLOAT_EQ(page.masterSlider->value(), 0.3f);
  EXPECT_FLOAT_EQ(page.effectsSlider->value(), 1.0f) << "nothing stored: the default";
  EXPECT_FLOAT_EQ(page.musicSlider->value(), 0.0f);
  EXPECT_EQ(music.effectiveVolume(), 0.0f);
  EXPECT_FLOAT_EQ(game.effectiveVolume(), 0.3f);
}

TEST_F(SoundSettingsTest, DamagedStoredLevelsFallBackToTheDefaultsWithALogLine) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float stored;
  } cases[] = {{"far too loud", 9999.0f}, {"negative", -0.5f}, {"infinite", inf}, {"not a number", std::nanf("")}};
  for (const Case& c : cases) {
    // Cleared for each case, so the counts below cover a single load.
    log.Clear();
    Prefs::SetFloat(MyPlayerPrefs::MasterVolume, c.stored);
    Prefs::SetString(MyPlayerPrefs::MusicVolume, "loud");
    Prefs::SetInt(MyPlayerPrefs::Mute, 7);
    const SoundSettings::Levels levels = SoundSettings::Stored();
    EXPECT_EQ(levels.master, 1.0f) << c.what;
    EXPECT_EQ(levels.music, 1.0f) << c.what;
    EXPECT_FALSE(levels.muted) << c.what;
    // One line each for the level and the flag out of range; the text where a
    // number belongs reads as the default without one.
    EXPECT_EQ(log.Count("Prefs: the stored \""), 2) << c.what;
    EXPECT_EQ(log.Count("\"" + MyPlayerPrefs::MasterVolume + "\""), 1) << c.what;
    EXPECT_EQ(log.Count("\"" + MyPlayerPrefs::Mute + "\""), 1) << c.what;
  }
  // Out of range values go to the nearest end here, 2 to 1 and -1 to 0, whereas a stored negative
  // level falls back to the default of 1.
  SoundSettings::Apply({2.0f, -1.0f, std::nanf(""), false});
  const auto& applied = engine().System<audio::AudioSystem>().levels();
  EXPECT_EQ(applied.master, 1.0f);
  EXPECT_EQ(applied.effects, 0.0f);
  EXPECT_EQ(applied.music, 1.0f) << "the audio system clamps whatever it is handed";
}

}  // namespace
