/*
 * Checks when an AudioSource counts as playing, how fast it moves through its clip and how loud it
 * is. Time passes only through Step, so the tests measure playback by counting frames until the
 * source falls silent. The rate combines the source's own pitch with the mixer's MyPitch, which
 * the interface group ignores.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/TestWorld.h"

#include <cmath>

using namespace platform;
using namespace platform::audio;

namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary: 64 frames are one second

// Builds a mono clip at 8000 samples a second, so 0.5 s gives 4000 equal samples.
AudioClipPtr Second(float seconds = 1.0f) {
  return AudioClip::FromSamples("beep", std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f), 1, 8000);
}

class AudioSourceTest : public testing_support::TestWorld {
 protected:
  AudioSource& MakeSource(AudioClipPtr clip = Second()) {
    auto& o = engine().CreateObject("Speaker");
    auto& s = o.AddComponent<AudioSource>();
    s.clip = std::move(clip);
    return s;
  }
  AudioMixer& mixer() { return engine().System<AudioSystem>().mixer(); }
  // Frames stepped until the source stops (capped).
  int FramesUntilSilent(AudioSource& s, int cap = 2000) {
    int frames = 0;
    // The cap ends the wait for a source that does not stop, such as a looping one; 2000 frames is
    // about 31 s.
    while (s.isPlaying() && frames < cap) {
      Step(1, kFrame);
      ++frames;
    }
    return frames;
  }
};

TEST_F(AudioSourceTest, HeadlessRunsUseTheSilentBackEnd) {
  EXPECT_STREQ(engine().System<AudioSystem>().backendName(), "silent");
}

TEST_F(AudioSourceTest, PlayStateFollowsClipLengthPitchAndGroupRate) {
  struct Case {
    const char* name;
    float pitch;
    float myPitch;
    AudioGroup group;
    int frames;  // ceil(64 / rate)
  };
  // The rate is pitch times MyPitch: 0.5 x 0.7 = 0.35, and 64 / 0.35 = 182.9, so the sound ends
  // during frame 183.
  const Case cases[] = {
      {"normal", 1.0f, 1.0f, AudioGroup::Game, 64},
      {"pitch 2", 2.0f, 1.0f, AudioGroup::Game, 32},
      {"slow game group", 1.0f, 0.5f, AudioGroup::Game, 128},
      {"pitch and slow motion", 0.5f, 0.7f, AudioGroup::Game, 183},
      {"interface ignores MyPitch", 1.0f, 0.5f, AudioGroup::Interface, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource& s = MakeSource();
    s.pitch = c.pitch;
    s.group = c.group;
    mixer().SetFloat("MyPitch", c.myPitch);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(FramesUntilSilent(s), c.frames);
    // After the end the position is back at the start, not at the clip's length.
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    mixer().SetFloat("MyPitch", 1.0f);
  }
}

TEST_F(AudioSourceTest, RateChangesWhilePlayingStretchTheRest) {
  AudioSource& s = MakeSource();
  s.Play();
  Step(32, kFrame);  // half the clip
  EXPECT_NEAR(s.time(), 0.5f, 1e-6f);
  // The remaining 0.5 s at half speed takes a full second, which is 64 frames.
  s.pitch = 0.5f;
  EXPECT_EQ(FramesUntilSilent(s), 64) << "the other half at half speed";

  s.pitch = 1.0f;
  s.Play();
  // Plays 0.25 s, which leaves 0.75 s for the slower rate.
  Step(16, kFrame);
  mixer().SetFloat("MyPitch", 0.75f);  // slow motion comes
  EXPECT_FLOAT_EQ(s.effectiveRate(), 0.75f);
  EXPECT_EQ(FramesUntilSilent(s), 64) << "0.75 s left at 0.75";
}

TEST_F(AudioSourceTest, GameTimeScaleDoesNotStopSound) {
  AudioSource& s = MakeSource();
  // A frozen game clock must not hold the sound: it takes the same 64 frames as at normal speed.
  core::Time::SetTimeScale(0.0f);
  s.Play();
  EXPECT_EQ(FramesUntilSilent(s), 64);
}

TEST_F(AudioSourceTest, LoopPauseStopAndSetTime) {
  AudioSource& s = MakeSource();
  s.loop = true;
  s.Play();
  Step(200, kFrame);
  EXPECT_TRUE(s.isPlaying());
  // 200 frames are 3.125 s, so the fourth pass stands at 0.125 s.
  EXPECT_NEAR(s.time(), std::fmod(200.0f / 64.0f, 1.0f), 1e-4f);
  s.Pause();
  float t = s.time();
  Step(10, kFrame);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  EXPECT_FLOAT_EQ(s.time(), t);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  // Looping can be turned off during playback; the pass under way is then the last, and from 0.75
  // s it has 16 frames left.
  s.loop = false;
  s.SetTime(0.75f);
  EXPECT_EQ(FramesUntilSilent(s), 16);
  s.loop = true;
  s.Play();
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndKeepTheSourcePlaying) {
  // There is no main clip, so it is the one-shots alone that make the source count as playing.
  AudioSource& s = MakeSource(nullptr);
  s.PlayOneShot(Second(1.0f));
  s.PlayOneShot(Second(0.5f), 0.5f);
  EXPECT_EQ(s.activeOneShots(), 2);
  // Half a second ends the shorter sound exactly and leaves 0.5 s of the longer one.
  Step(32, kFrame);
  EXPECT_EQ(s.activeOneShots(), 1);
  EXPECT_TRUE(s.isPlaying());
  s.clip = Second(0.25f);
  s.Play();  // the main clip does not cut the one-shots
  EXPECT_EQ(s.activeOneShots(), 1);
  // The main clip ends after 16 frames, but the one-shot needs 32, and the source plays until the
  // last of them is done.
  EXPECT_EQ(FramesUntilSilent(s), 32);
  s.PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("PlayOneShot without a clip"));
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsOnEnable) {
  AudioSource& s = MakeSource();
  s.Play();
  Step(1, kFrame);
  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  // A disabled source refuses to play and logs it.
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log.Contains("cannot play while disabled"));
  s.playOnAwake = true;
  s.SetEnabled(true);
  EXPECT_TRUE(s.isPlaying());
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlacedSourcesFadeWithDistanceFromTheListener) {
  engine().CreateObject("Ears").AddComponent<AudioListener>();
  AudioSource& s = MakeSource();
  s.transform().SetPosition(Vec3(10, 0, 0));
  s.volume = 0.8f;
  s.loop = true;
  s.Play();
  struct Case {
    float blend;
    float volume;
  };
  // At distance 10 the fully placed sound has a tenth of its volume, 0.08. A blend of 0.5 lies
  // midway between that and the unplaced 0.8, which is 0.44.
  for (const Case c : {Case{0.0f, 0.8f}, Case{1.0f, 0.08f}, Case{0.5f, 0.44f}}) {
    s.spatialBlend = c.blend;
    Step(1, kFrame);
    EXPECT_NEAR(s.effectiveVolume(), c.volume, 1e-5f) << "blend " << c.blend;
  }
  s.spatialBlend = 1.0f;
  s.transform().SetPosition(Vec3(0, 0, 600));
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.0f) << "beyond the maximum distance";
}

}  // namespace
