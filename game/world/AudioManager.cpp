/*
 * Plays one-shots on the source found on its own object, with a separate path for music that falls
 * back to that source. OnCreate sets both the instance and the source, so playing has to wait for
 * it.
 */
#include "game/world/AudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace game::world {

using namespace platform::core;

Ref<AudioManager> AudioManager::instance_;

void AudioManager::OnCreate() {
  instance_ = RefTo(this);
  aud = RefTo(GetComponent<platform::audio::AudioSource>());
}

AudioManager::Clip AudioManager::GetRandomFromArray(const std::vector<Clip>& clips) const {
  if (clips.empty()) return nullptr;
  // Relies on Range leaving out its upper bound: three clips give index 0 to 2.
  return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

void AudioManager::PlayMusic(const Clip& clip) {
  if (auto* music = musicSource.get(); music && clip) {
    music->PlayOneShot(clip);
    return;
  }
  PlayGlobalAudio(clip);
}

void AudioManager::PlayGlobalAudio(const Clip& clip) {
  auto* source = aud.get();
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace game::world
