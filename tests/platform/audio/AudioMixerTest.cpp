/*
 * Checks the named values of an AudioMixer: only exposed names can be set or read, and MyPitch
 * also drives gamePitch, the rate for game sounds. The first tests use a mixer of their own; the
 * last looks at the one the engine shares.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/TestWorld.h"

using namespace platform::audio;

namespace {

class AudioMixerTest : public testing_support::TestWorld {};

TEST_F(AudioMixerTest, ExposedParametersSetGetAndClear) {
  AudioMixer m("Test");
  m.Expose("MyPitch", 1.0f);
  m.Expose("Music", -10.0f);
  float v = 0.0f;
  ASSERT_TRUE(m.GetFloat("Music", v));
  EXPECT_FLOAT_EQ(v, -10.0f);
  EXPECT_TRUE(m.SetFloat("MyPitch", 0.7f));
  ASSERT_TRUE(m.GetFloat("MyPitch", v));
  EXPECT_FLOAT_EQ(v, 0.7f);
  EXPECT_FLOAT_EQ(m.gamePitch(), 0.7f);
  // Clearing goes back to the value given to Expose, here 1, and not to zero.
  EXPECT_TRUE(m.ClearFloat("MyPitch"));
  EXPECT_FLOAT_EQ(m.gamePitch(), 1.0f);
  m.SetFloat("MyPitch", -3.0f);
  EXPECT_FLOAT_EQ(m.gamePitch(), 0.0f) << "a negative rate plays nothing rather than backwards";
}

TEST_F(AudioMixerTest, UnknownOrNonFiniteValuesAreRefusedWithOneLine) {
  AudioMixer m("Test");
  m.Expose("MyPitch", 1.0f);
  float v = 5.0f;
  EXPECT_FALSE(m.SetFloat("Pitch", 2.0f));
  EXPECT_FALSE(m.SetFloat("Pitch", 2.0f));
  EXPECT_EQ(log.Count("Pitch is not an exposed parameter"), 1);
  EXPECT_FALSE(m.GetFloat("Pitch", v));
  // A failed read leaves the caller's variable untouched.
  EXPECT_FLOAT_EQ(v, 5.0f);
  // Accepting NaN would spoil each rate calculated from it.
  EXPECT_FALSE(m.SetFloat("MyPitch", std::nanf("")));
  EXPECT_FLOAT_EQ(m.gamePitch(), 1.0f);
}

TEST_F(AudioMixerTest, TheEngineMixerExposesMyPitch) {
  auto& sys = engine().System<AudioSystem>();
  float v = 0.0f;
  ASSERT_TRUE(sys.mixer().GetFloat(AudioMixer::kGamePitch, v));
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_EQ(sys.mixerPtr().get(), &sys.mixer());
}

}  // namespace
