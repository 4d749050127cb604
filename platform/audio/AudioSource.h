#pragma once
// A sound source on an object: a main clip (play, pause, stop, loop, time)
// and any number of overlapping one-shots. Its play state is kept on the
// game side by the AudioSystem and is the same whichever back end is heard:
// playback advances with the unscaled frame time times the source's rate
// (`pitch`, times the mixer's "MyPitch" for the game group), so slow motion
// lowers and lengthens game sounds through "MyPitch" while a time scale of 0
// does not stop them.
//
// `isPlaying()` is true while the main clip plays (not paused) or any one-
// shot is still sounding. Hooks: registers with the AudioSystem on enable
// (playing the clip when `playOnAwake`), stops everything on disable.
#include "platform/audio/AudioGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform::audio {

class AudioSource : public core::Component {
 public:
  static void Describe(core::TypeBuilder<AudioSource>& t);

  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  // 0: heard the same everywhere; 1: fully placed in the world.
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;    // full volume up to here, then minDistance / d
  float maxDistance = 500.0f;  // silent beyond
  AudioGroup group = AudioGroup::Game;

  void Play();
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return main_.active && main_.paused; }
  // Seconds into the main clip.
  float time() const;
  void SetTime(float seconds);
  // The playback rate now: pitch times the group's rate.
  float effectiveRate() const;
  // Volume after distance attenuation, as last handed to the device.
  float effectiveVolume() const { return lastGain_; }
  int activeOneShots() const { return static_cast<int>(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;

  // ---- driven by the AudioSystem ----
  void Advance(float unscaledDeltaTime);
  void Submit(float gain, float pan);

 private:
  struct Voice {
    uint32_t id = 0;
    AudioClipPtr clip;
    double position = 0.0;  // clip frames
    float volumeScale = 1.0f;
    bool active = false;
    bool paused = false;
    bool loop = false;
    bool sent = false;  // the back end knows it
  };
  void Retire(Voice& v);
  bool AdvanceVoice(Voice& v, double seconds);

  Voice main_;
  std::vector<Voice> oneShots_;
  float lastGain_ = 0.0f;
  bool registered_ = false;
};

}  // namespace platform::audio
