#pragma once
// The one global sound source of the city and the registry of shared clips.
// Every one-shot plays on the source of the manager's object, so overlapping
// sounds mix. Hooks: OnCreate (Instance, the audio source on its object).
// Expects an AudioSource on its object and its clips from the scene; a
// missing clip or source plays nothing.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::audio {
class AudioSource;
}

namespace game::world {

class AudioManager : public platform::core::Component {
 public:
  using Clip = platform::audio::AudioClipPtr;

  static void Describe(platform::core::TypeBuilder<AudioManager>& t) { t.Name("AudioManager"); }
  static AudioManager* Instance() { return instance_.get(); }

  Clip grenadeSound;
  Clip slap, punch;
  Clip woosh;
  Clip DigiButton;
  Clip shoot;
  Clip wasted;
  Clip hiThere;
  Clip happySong;
  Clip shockSound;
  Clip runMusic;
  std::vector<Clip> manScream;
  std::vector<Clip> fearSounds;
  std::vector<Clip> carManHits;

  void OnCreate() override;

  Clip GetRandomScream() const { return GetRandomFromArray(manScream); }
  // A random element; null for an empty array.
  Clip GetRandomFromArray(const std::vector<Clip>& clips) const;
  void PlayGlobalAudio(const Clip& clip);
  // Plays `clip` as music: on `musicSource` (the music level applies), or on
  // the global source when the scene gave no music source.
  void PlayMusic(const Clip& clip);
  void PlayGrenadeSound() { PlayGlobalAudio(grenadeSound); }
  void PlayRandomCarAHit() { PlayGlobalAudio(GetRandomFromArray(carManHits)); }

  platform::audio::AudioSource* source() const { return aud.get(); }

  platform::core::Ref<platform::audio::AudioSource> musicSource;

 private:
  static platform::core::Ref<AudioManager> instance_;
  platform::core::Ref<platform::audio::AudioSource> aud;
};

}  // namespace game::world
