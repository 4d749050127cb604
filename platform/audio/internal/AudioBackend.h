#pragma once
// What the AudioSystem tells a sound device (audio code only): start,
// update and stop voices by id. The game-side play state (is-playing, time)
// never depends on the back end; a back end only makes it audible.
#include "platform/audio/AudioClip.h"

#include <cstdint>

namespace platform::audio::internal {

struct VoiceParams {
  float gain = 1.0f;
  float pan = 0.0f;   // -1 left .. 1 right
  float rate = 1.0f;  // playback rate (pitch times the group's rate)
  bool loop = false;
  bool paused = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  virtual void Start(uint32_t voice, AudioClipPtr clip, double startFrame, const VoiceParams& params) = 0;
  virtual void Update(uint32_t voice, const VoiceParams& params) = 0;
  virtual void Stop(uint32_t voice) = 0;
  // End of the frame: the frame's commands go to the device together.
  virtual void Flush() {}
};

// Headless runs and tests: nothing is heard.
class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  void Start(uint32_t, AudioClipPtr, double, const VoiceParams&) override {}
  void Update(uint32_t, const VoiceParams&) override {}
  void Stop(uint32_t) override {}
};

}  // namespace platform::audio::internal
