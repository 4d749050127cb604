#pragma once
// Where the world is heard from (usually on the main camera). The first
// enabled listener counts; without one, placed sources are heard as if
// they were not placed.
#include "platform/core/Component.h"

namespace platform::audio {

class AudioListener : public core::Component {
 public:
  static void Describe(core::TypeBuilder<AudioListener>& t) { t.Name("AudioListener"); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace platform::audio
