/*
 * Registers the component with the current engine's AudioSystem while it is enabled; registered_
 * keeps repeated enable or disable calls from acting twice.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform::audio {

void AudioListener::OnEnable() {
  if (registered_) return;
  core::Engine::Current().System<AudioSystem>().Register(*this);
  registered_ = true;
}

void AudioListener::OnDisable() {
  if (!registered_) return;
  if (auto* s = core::Engine::Current().FindSystem<AudioSystem>()) s->Unregister(*this);
  registered_ = false;
}

}  // namespace platform::audio
