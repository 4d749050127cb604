/*
 * Plays one main voice and any number of overlapping one-shots for a component. Play and
 * PlayOneShot only create voice records; Submit later starts them on the backend or updates those
 * already sent. Advance moves each position by the elapsed time and retires voices that reach
 * their end. The sent flag links the two sides: it decides between starting and updating, and
 * whether retiring must stop anything on the backend.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/internal/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
AudioSystem* System() {
  // Gives null without an engine or system, so stopping and unregistering can still run then.
  return core::Engine::HasCurrent() ? core::Engine::Current().FindSystem<AudioSystem>() : nullptr;
}
AudioSystem& SystemForPlay() {
  return core::Engine::Current().System<AudioSystem>();
}
}  // namespace

void AudioSource::Describe(core::TypeBuilder<AudioSource>& t) {
  t.Name("AudioSource");
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
  if (!registered_) {
    SystemForPlay().Register(*this);
    registered_ = true;
  }
  // This runs on every enable, so switching the component off and on starts the clip again from
  // the beginning.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (registered_) {
    if (auto* s = System()) s->Unregister(*this);
    registered_ = false;
  }
}

void AudioSource::Retire(Voice& v) {
  if (v.sent)
    if (auto* s = System()) s->backend().Stop(v.id);
  v.active = false;
  v.sent = false;
}

void AudioSource::Play() {
  if (!clip) {
    core::Log::Line("AudioSource on " + gameObject().name() + " has no clip to play");
    return;
  }
  if (!isActiveAndEnabled()) {
    core::Log::Line("AudioSource on " + gameObject().name() + " cannot play while disabled");
    return;
  }
  Retire(main_);
  // Starts unsent at position 0 under a fresh id; the next Submit passes it to the backend.
  main_ = Voice{SystemForPlay().NextVoiceId(), clip, 0.0, 1.0f, true, false, loop, false};
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (!oneShot) {
    core::Log::Line("AudioSource on " + gameObject().name() + ": PlayOneShot without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    core::Log::Line("AudioSource on " + gameObject().name() + " cannot play while disabled");
    return;
  }
  if (oneShot->frames() == 0) return;
  oneShots_.push_back(
      Voice{SystemForPlay().NextVoiceId(), std::move(oneShot), 0.0, volumeScale, true, false, false, false});
}

void AudioSource::Stop() {
  Retire(main_);
  for (auto& v : oneShots_) Retire(v);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (main_.active) main_.paused = true;
}

void AudioSource::UnPause() {
  if (main_.active) main_.paused = false;
}

bool AudioSource::isPlaying() const {
  // One-shots count even while the main voice is paused, because Pause does not touch them.
  return (main_.active && !main_.paused) || !oneShots_.empty();
}

float AudioSource::time() const {
  if (!main_.active || !main_.clip) return 0.0f;
  return static_cast<float>(main_.position / main_.clip->sampleRate());
}

void AudioSource::SetTime(float seconds) {
  if (!main_.active || !main_.clip) return;
  double frames = static_cast<double>(main_.clip->frames());
  // Seconds become frames, held within the clip: 1.5 s at 22050 is frame 33075.
  double position = std::clamp(static_cast<double>(seconds) * main_.clip->sampleRate(), 0.0, frames);
  if (main_.sent) {
    // The device restarts the voice at the new place under a new id.
    Retire(main_);
    // Retire cleared the flags, so the voice is revived here; being unsent, it is started at the
    // new position by Submit.
    main_.active = true;
    main_.id = SystemForPlay().NextVoiceId();
  }
  main_.position = position;
}

float AudioSource::effectiveRate() const {
  float rate = std::max(pitch, 0.0f);
  if (group == AudioGroup::Game)
    if (auto* s = System()) rate *= s->mixer().gamePitch();
  return rate;
}

bool AudioSource::AdvanceVoice(Voice& v, double seconds) {
  double frames = static_cast<double>(v.clip->frames());
  v.position += seconds * v.clip->sampleRate();
  if (v.position < frames) return true;
  if (v.loop && frames > 0.0) {
    // Keeps the overshoot so loops stay in time: position 1050 in a clip of 1000 frames becomes
    // 50. An empty clip ends even when looping.
    v.position = std::fmod(v.position, frames);
    return true;
  }
  return false;
}

void AudioSource::Advance(float dt) {
  // Clip time follows the rate: 0.02 s at rate 0.7 advances 0.014 s. A negative dt counts as 0.
  double seconds = static_cast<double>(std::max(dt, 0.0f)) * effectiveRate();
  if (main_.active && !main_.paused) {
    main_.loop = loop;  // a source's loop flag may change while it plays
    if (!AdvanceVoice(main_, seconds)) Retire(main_);
  }
  for (auto& v : oneShots_)
    if (!AdvanceVoice(v, seconds)) Retire(v);
  // Finished one-shots are removed after the loop, since erasing inside it would invalidate the
  // iteration.
  std::erase_if(oneShots_, [](const Voice& v) { return !v.active; });
}

void AudioSource::Submit(float gain, float pan) {
  AudioSystem* s = System();
  if (!s) return;
  float rate = effectiveRate();
  lastGain_ = mute ? 0.0f : std::max(volume, 0.0f) * gain;
  auto send = [&](Voice& v) {
    if (!v.active) return;
    internal::VoiceParams p{lastGain_ * v.volumeScale, pan, rate, v.loop, v.paused};
    if (!v.sent) {
      s->backend().Start(v.id, v.clip, v.position, p);
      v.sent = true;
    } else {
      // Updates carry no position, which is why SetTime has to restart a sent voice.
      s->backend().Update(v.id, p);
    }
  };
  send(main_);
  for (auto& v : oneShots_) send(v);
}

}  // namespace platform::audio
