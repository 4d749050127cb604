#pragma once
// A mixer with named exposed float parameters. The engine's mixer (owned by
// the AudioSystem) exposes "MyPitch", the playback rate of every source in
// the game group (1 = normal; slow motion sets 0.7); interface sounds are
// not affected. Content hands the same mixer to the components that set it.
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace platform::audio {

class AudioMixer {
 public:
  static constexpr const char* kGamePitch = "MyPitch";

  explicit AudioMixer(std::string name = "Mixer");

  const std::string& name() const { return name_; }
  // Makes `parameter` settable with `defaultValue`.
  void Expose(std::string parameter, float defaultValue);
  // False (and one log line per name) for a parameter that is not exposed.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;
  // Back to the exposed default.
  bool ClearFloat(std::string_view parameter);
  // The game group's playback rate ("MyPitch", never below 0).
  float gamePitch() const;

 private:
  struct Parameter {
    float value;
    float defaultValue;
  };
  std::string name_;
  std::map<std::string, Parameter, std::less<>> parameters_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace platform::audio
