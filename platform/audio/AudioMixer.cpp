/*
 * Keeps named float parameters, each with a current value and a default; only names passed to
 * Expose can be set, read or cleared.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/core/Log.h"

#include <cmath>

namespace platform::audio {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

void AudioMixer::Expose(std::string parameter, float defaultValue) {
  // Exposing a name again replaces its default and discards the value set so far.
  parameters_[std::move(parameter)] = Parameter{defaultValue, defaultValue};
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end() || !std::isfinite(value)) {
    // The set is keyed by name alone, so an unknown name and a non-finite value share one log
    // line.
    if (warned_.insert(std::string(parameter)).second)
      core::Log::Line("Audio mixer " + name_ + ": " + std::string(parameter) +
                      (it == parameters_.end() ? " is not an exposed parameter" : " needs a finite value"));
    return false;
  }
  it->second.value = value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  value = it->second.value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  it->second.value = it->second.defaultValue;
  return true;
}

float AudioMixer::gamePitch() const {
  float v = 1.0f;
  GetFloat(kGamePitch, v);
  // Negative values and NaN give 0; an unexposed pitch stays at 1.
  return v > 0.0f ? v : 0.0f;
}

}  // namespace platform::audio
