#pragma once
// Procedural sound building for content: a mono buffer of a fixed length to
// which tones, chirps and noise are added, then shaped by envelopes and
// simple filters, and finally turned into an AudioClip. Layers take a start
// time and a duration within the buffer, so one Synth can hold the crack and
// the tail of a gunshot. Noise comes from the Synth's own seeded generator,
// never from the game's.
//
//   auto shot = Synth(0.4f).Noise(1.0f).LowPass(3000).ExpDecay(0.06f)
//                   .Tone(90, 0.6f, Waveform::Sine, 0, 0.15f).Normalize().Build("shoot");
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

enum class Waveform { Sine, Square, Saw, Triangle };

class Synth {
 public:
  static constexpr int kDefaultRate = 22050;

  explicit Synth(float durationSeconds, int sampleRate = kDefaultRate, uint32_t seed = 1);

  // A duration below 0 runs to the end of the buffer.
  Synth& Tone(float hz, float amplitude = 1.0f, Waveform w = Waveform::Sine, float start = 0.0f,
              float duration = -1.0f);
  // Frequency sweeps exponentially from `fromHz` to `toHz`.
  Synth& Chirp(float fromHz, float toHz, float amplitude = 1.0f, Waveform w = Waveform::Sine, float start = 0.0f,
               float duration = -1.0f);
  Synth& Noise(float amplitude = 1.0f, float start = 0.0f, float duration = -1.0f);

  // Shapes over the whole buffer.
  // Rise over `attack`, fall to `sustain` over `decay`, hold, fall to 0 over
  // the last `release` seconds.
  Synth& Envelope(float attack, float decay, float sustain, float release);
  // Multiplies by exp(-t / timeConstant) from `start`.
  Synth& ExpDecay(float timeConstant, float start = 0.0f);
  // Amplitude wobble: 1 - depth * (0.5 + 0.5 sin(2 pi rate t)).
  Synth& Tremolo(float hz, float depth);
  Synth& LowPass(float cutoffHz);
  Synth& HighPass(float cutoffHz);
  Synth& Gain(float factor);
  // Scales so the loudest sample reads `peak`; silence stays silent.
  Synth& Normalize(float peak = 0.9f);
  // Adds another Synth's buffer (same rate) at `offset` seconds.
  Synth& Mix(const Synth& other, float gain = 1.0f, float offset = 0.0f);

  std::shared_ptr<AudioClip> Build(std::string name) const;
  float duration() const;
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return buffer_; }

 private:
  void Range(float start, float duration, size_t& from, size_t& to) const;
  float NextNoise();
  static float Wave(Waveform w, double phase);

  int sampleRate_;
  std::vector<float> buffer_;
  uint32_t noiseState_;
};

}  // namespace platform::audio
