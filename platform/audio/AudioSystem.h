#pragma once
// The audio service. It owns the engine's mixer (exposing "MyPitch"), the
// registered sources and listeners, and a back end: silent when the engine
// runs headless or no device opens, SDL otherwise.
//
// Frame: at BeginFrame every playing voice advances by the frame's unscaled
// step times its rate (so a sound started during frame N has played the
// time between frames N and N+1 when frame N+1's hooks run); at EndFrame
// the gains, pans and rates of every voice go to the back end. A voice ends
// as soon as its clip has been played through.
#include "platform/audio/AudioGroup.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

#include <memory>
#include <vector>

namespace platform::core {
class Engine;
}

namespace platform::audio {

class AudioSource;
class AudioListener;
namespace internal {
class AudioBackend;
}

class AudioSystem : public core::EngineSystem {
 public:
  explicit AudioSystem(core::Engine& engine);
  ~AudioSystem() override;
  int priority() const override { return 100; }
  void BeginFrame(float unscaledDeltaTime) override;
  void EndFrame() override;

  AudioMixer& mixer() { return *mixer_; }
  const std::shared_ptr<AudioMixer>& mixerPtr() const { return mixer_; }
  // "silent" or "sdl".
  const char* backendName() const;
  // The player's sound levels, each 0..1 (anything else is clamped, a
  // non-finite value counts as 1). Muting silences everything and keeps the
  // levels. Effects are the Game and Interface groups, music the Music group.
  struct Levels {
    float master = 1.0f;
    float effects = 1.0f;
    float music = 1.0f;
    bool muted = false;
  };
  void SetLevels(const Levels& levels);
  const Levels& levels() const { return levels_; }
  // The gain a source of `group` is heard at before its own volume and
  // placement.
  float GroupGain(AudioGroup group) const;

  // ---- used by sources and listeners ----
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);
  uint32_t NextVoiceId() { return nextVoice_++; }
  internal::AudioBackend& backend() { return *backend_; }
  AudioListener* listener() const;

 private:
  std::shared_ptr<AudioMixer> mixer_;
  std::unique_ptr<internal::AudioBackend> backend_;
  std::vector<std::pair<uint64_t, core::Ref<AudioSource>>> sources_;  // by sequence
  std::vector<std::pair<uint64_t, core::Ref<AudioSource>>> pass_;     // BeginFrame's copy (storage reused)
  std::vector<std::pair<uint64_t, core::Ref<AudioListener>>> listeners_;
  uint32_t nextVoice_ = 1;
  Levels levels_;
};

}  // namespace platform::audio
