#pragma once
// A sound: mono or stereo samples (stored as interleaved floats in -1..1)
// at a sample rate. Clips are made at start-up by content (FromSamples, the
// Synth helper) or decoded from WAV data, and shared read-only by sources and
// the mixing thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

class AudioClip {
 public:
  // `samples` interleaved; channels 1 or 2; sampleRate 8000..192000. Bad
  // arguments give an empty clip and a log line.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                int sampleRate);
  static std::shared_ptr<AudioClip> FromInt16(std::string name, const std::vector<int16_t>& samples, int channels,
                                              int sampleRate);
  // Decodes a RIFF WAV file (any format SDL reads: 8/16/32-bit PCM, float,
  // ADPCM); null and a log line when it cannot.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  static std::shared_ptr<AudioClip> FromWavBytes(std::string name, const std::string& bytes);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Sample frames (one value per channel each).
  int64_t frames() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  // Seconds at pitch 1.
  float length() const;
  const std::vector<float>& samples() const { return samples_; }

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
  std::string name_;
  std::vector<float> samples_;
  int channels_ = 1;
  int sampleRate_ = 22050;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform::audio
