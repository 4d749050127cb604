#pragma once
// Mixes playing voices into interleaved stereo float frames at the output
// rate, resampling each clip by its rate with linear interpolation. Used on
// the SDL audio thread only (no locking inside); tests drive it directly.
#include "platform/audio/internal/AudioBackend.h"

#include <vector>

namespace platform::audio::internal {

class VoiceMixer {
 public:
  explicit VoiceMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {}
  void Start(uint32_t voice, AudioClipPtr clip, double startFrame, const VoiceParams& params);
  void Update(uint32_t voice, const VoiceParams& params);
  void Stop(uint32_t voice);
  // Overwrites `out` (frames x 2 floats) with the sum of the voices; voices
  // that reach the end of a one-shot clip are dropped.
  void Render(float* out, int frames);
  int activeVoices() const { return static_cast<int>(voices_.size()); }
  int outputRate() const { return outputRate_; }

 private:
  struct Voice {
    uint32_t id;
    AudioClipPtr clip;
    double position;  // clip frames
    VoiceParams params;
  };
  int outputRate_;
  std::vector<Voice> voices_;
};

}  // namespace platform::audio::internal
