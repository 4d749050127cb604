/*
 * Builds a mono sample buffer by adding waves and noise to it and reshaping it in place. Each step
 * works on what the buffer holds at that moment, so call order matters: a filter or envelope
 * touches only the layers added before it. Layers share one conversion from seconds to sample
 * indexes, and noise draws on one running generator state, so the same seed and calls give the
 * same sound.
 */
#include "platform/audio/Synth.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr float kMaxSeconds = 600.0f;
}  // namespace

// A zero seed is replaced because xorshift never leaves zero, which would turn noise into a
// constant -1.
Synth::Synth(float durationSeconds, int sampleRate, uint32_t seed)
    : sampleRate_(std::clamp(sampleRate, 8000, 192000)), noiseState_(seed ? seed : 0x9e3779b9u) {
  // The negated comparison also catches NaN. A refused duration leaves an empty buffer, on which
  // later steps have nothing to do.
  if (!(durationSeconds >= 0.0f) || durationSeconds > kMaxSeconds) {
    core::Log::Line("Synth: a duration of 0 to 600 seconds is needed");
    durationSeconds = 0.0f;
  }
  buffer_.assign(static_cast<size_t>(std::lround(durationSeconds * static_cast<float>(sampleRate_))), 0.0f);
}

float Synth::duration() const {
  return static_cast<float>(buffer_.size()) / static_cast<float>(sampleRate_);
}

// Gives a half-open range clipped to the buffer, with `to` never below `from`, so their difference
// cannot wrap. A negative start counts as 0 without shortening the duration. At 22050 Hz, start
// 0.1 and duration 0.1 give samples 2205 up to 4410.
void Synth::Range(float start, float duration, size_t& from, size_t& to) const {
  double rate = sampleRate_;
  from = static_cast<size_t>(std::clamp(std::lround(std::max(start, 0.0f) * rate), 0L, long(buffer_.size())));
  to = duration < 0.0f ? buffer_.size()
                       : static_cast<size_t>(std::clamp(std::lround((std::max(start, 0.0f) + duration) * rate),
                                                        long(from), long(buffer_.size())));
}

float Synth::NextNoise() {
  // xorshift32: the Synth's own sequence.
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  // Dividing by 2^31 maps the state to 0..2, and subtracting 1 centres it on zero.
  return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

float Synth::Wave(Waveform w, double phase) {
  // Only the fraction of a cycle counts, so callers may let the phase grow: 2.25 reads like 0.25.
  double p = phase - std::floor(phase);  // 0..1
  switch (w) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(kTwoPi * p));
    case Waveform::Square:
      return p < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw:
      return static_cast<float>(2.0 * p - 1.0);
    case Waveform::Triangle:
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
  }
  return 0.0f;
}

Synth& Synth::Tone(float hz, float amplitude, Waveform w, float start, float duration) {
  // Equal ends make the sweep's ratio 1, which holds the frequency constant.
  return Chirp(hz, hz, amplitude, w, start, duration);
}

Synth& Synth::Chirp(float fromHz, float toHz, float amplitude, Waveform w, float start, float duration) {
  size_t from, to;
  Range(start, duration, from, to);
  // An exponential sweep needs both frequencies above zero; otherwise the layer is skipped.
  if (to <= from || fromHz <= 0.0f || toHz <= 0.0f) return *this;
  double n = static_cast<double>(to - from);
  double phase = 0.0;
  double ratio = static_cast<double>(toHz) / fromHz;
  for (size_t i = from; i < to; ++i) {
    double u = static_cast<double>(i - from) / n;
    // Equal times give equal ratios: halfway from 400 to 100 Hz this is 200 Hz, not 250.
    double hz = fromHz * std::pow(ratio, u);
    buffer_[i] += amplitude * Wave(w, phase);
    // Adding up the phase step by step keeps the wave continuous while the frequency moves.
    phase += hz / sampleRate_;
  }
  return *this;
}

Synth& Synth::Noise(float amplitude, float start, float duration) {
  size_t from, to;
  Range(start, duration, from, to);
  for (size_t i = from; i < to; ++i) buffer_[i] += amplitude * NextNoise();
  return *this;
}

Synth& Synth::Envelope(float attack, float decay, float sustain, float release) {
  float rate = static_cast<float>(sampleRate_);
  float total = duration();
  for (size_t i = 0; i < buffer_.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    float g;
    // With attack 0.1, decay 0.2 and sustain 0.5, the gain at 0.2 s is 0.75. A stage of zero
    // length is skipped, which also avoids dividing by zero.
    if (attack > 0.0f && t < attack)
      g = t / attack;
    else if (decay > 0.0f && t < attack + decay)
      g = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
    else
      g = sustain;
    float untilEnd = total - t;
    // Release multiplies whichever stage is running, so a short buffer still fades out when attack
    // or decay has not finished.
    if (release > 0.0f && untilEnd < release) g *= std::max(untilEnd, 0.0f) / release;
    buffer_[i] *= g;
  }
  return *this;
}

Synth& Synth::ExpDecay(float timeConstant, float start) {
  if (timeConstant <= 0.0f) return *this;
  for (size_t i = 0; i < buffer_.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(sampleRate_) - start;
    // The factor is 1 at `start`, so the decay sets in without a jump; one time constant later
    // about 37% is left.
    if (t > 0.0f) buffer_[i] *= std::exp(-t / timeConstant);
  }
  return *this;
}

Synth& Synth::Tremolo(float hz, float depth) {
  for (size_t i = 0; i < buffer_.size(); ++i) {
    double t = static_cast<double>(i) / sampleRate_;
    buffer_[i] *= 1.0f - depth * static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * hz * t));
  }
  return *this;
}

Synth& Synth::LowPass(float cutoffHz) {
  if (cutoffHz <= 0.0f) return *this;
  float dt = 1.0f / static_cast<float>(sampleRate_);
  float rc = 1.0f / (static_cast<float>(kTwoPi) * cutoffHz);
  // The share of the gap to the input that each sample closes: about 0.46 for a 3000 Hz cutoff at
  // 22050 Hz.
  float a = dt / (rc + dt);
  float y = 0.0f;
  for (float& s : buffer_) s = y = y + a * (s - y);
  return *this;
}

Synth& Synth::HighPass(float cutoffHz) {
  if (cutoffHz <= 0.0f) return *this;
  float dt = 1.0f / static_cast<float>(sampleRate_);
  float rc = 1.0f / (static_cast<float>(kTwoPi) * cutoffHz);
  float a = rc / (rc + dt);
  float y = 0.0f, prev = 0.0f;
  for (float& s : buffer_) {
    // The unfiltered sample is saved before it is overwritten, as the next step needs it as
    // `prev`. With a constant input x - prev is zero and y dies away, which removes any offset.
    float x = s;
    y = a * (y + x - prev);
    prev = x;
    s = y;
  }
  return *this;
}

Synth& Synth::Gain(float factor) {
  for (float& s : buffer_) s *= factor;
  return *this;
}

Synth& Synth::Normalize(float peak) {
  float loudest = 0.0f;
  for (float s : buffer_) loudest = std::max(loudest, std::fabs(s));
  if (loudest > 0.0f) Gain(peak / loudest);
  return *this;
}

Synth& Synth::Mix(const Synth& other, float gain, float offset) {
  if (other.sampleRate_ != sampleRate_) {
    core::Log::Line("Synth: cannot mix buffers of different rates");
    return *this;
  }
  // A negative offset counts as 0 and does not cut the other buffer's beginning; whatever runs
  // past this buffer's end is dropped.
  size_t at = static_cast<size_t>(std::max(0L, std::lround(offset * static_cast<float>(sampleRate_))));
  for (size_t i = 0; i < other.buffer_.size() && at + i < buffer_.size(); ++i)
    buffer_[at + i] += gain * other.buffer_[i];
  return *this;
}

std::shared_ptr<AudioClip> Synth::Build(std::string name) const {
  return AudioClip::FromSamples(std::move(name), buffer_, 1, sampleRate_);
}

}  // namespace platform::audio
