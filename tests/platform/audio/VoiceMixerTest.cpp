// The SDL back end's mixing, run without a device.
#include "platform/audio/internal/VoiceMixer.h"
#include "tests/support/TestWorld.h"

using namespace platform::audio;
using namespace platform::audio::internal;

namespace {

class VoiceMixerTest : public testing_support::TestWorld {};

// With every sample equal, resampling and looping cannot alter the level, so the expected output
// depends on gain, pan and timing alone.
AudioClipPtr Constant(float value, int frames, int rate = 48000) {
  return AudioClip::FromSamples("c", std::vector<float>(static_cast<size_t>(frames), value), 1, rate);
}

TEST_F(VoiceMixerTest, OverlappingOneShotsAddUp) {
  VoiceMixer m(48000);
  m.Start(1, Constant(0.25f, 100), 0.0, VoiceParams{});
  // The parameters are volume, pan, rate, looping and paused, in that order.
  m.Start(2, Constant(0.5f, 60), 0.0, VoiceParams{0.5f, 0.0f, 1.0f, false, false});
  // Output is interleaved stereo: frame f has its left sample at 2 * f and its right one at 2 * f
  // + 1.
  std::vector<float> out(2 * 80);
  m.Render(out.data(), 80);
  EXPECT_FLOAT_EQ(out[0], 0.5f);           // 0.25 + 0.5 x 0.5
  EXPECT_FLOAT_EQ(out[2 * 59 + 1], 0.5f);  // right channel alike
  EXPECT_FLOAT_EQ(out[2 * 60], 0.25f);     // the shorter one has ended
  EXPECT_EQ(m.activeVoices(), 1);
  m.Render(out.data(), 80);
  EXPECT_EQ(m.activeVoices(), 0);
  EXPECT_FLOAT_EQ(out[2 * 19], 0.25f);
  // Only 20 of the 100 frames were left for this call. Zero here shows that Render overwrites the
  // reused buffer, which held 0.5 at this place.
  EXPECT_FLOAT_EQ(out[2 * 20], 0.0f);
}

TEST_F(VoiceMixerTest, RateResamplesAndPanAndPauseApply) {
  VoiceMixer m(48000);
  m.Start(1, Constant(0.5f, 100), 0.0, VoiceParams{1.0f, -1.0f, 2.0f, false, false});  // hard left, double speed
  std::vector<float> out(2 * 100);
  m.Render(out.data(), 100);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 49], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 50], 0.0f) << "100 frames at rate 2 last 50";

  // A 24 kHz clip on a 48 kHz device lasts twice as many output frames.
  m.Start(2, Constant(0.5f, 50, 24000), 0.0, VoiceParams{});
  m.Render(out.data(), 100);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);

  m.Start(3, Constant(0.5f, 1000), 0.0, VoiceParams{1.0f, 0.0f, 1.0f, true, true});
  // With voice 2 stopped, silence in the next render can only come from voice 3 being paused.
  m.Stop(2);
  m.Render(out.data(), 10);
  EXPECT_FLOAT_EQ(out[0], 0.0f) << "paused";
  m.Update(3, VoiceParams{1.0f, 0.0f, 1.0f, true, false});
  // 3000 frames are three passes over the 1000-frame clip, so a voice that did not loop would have
  // ended.
  for (int i = 0; i < 30; ++i) m.Render(out.data(), 100);
  EXPECT_FLOAT_EQ(out[0], 0.5f) << "looping past its end";
  EXPECT_EQ(m.activeVoices(), 1);
}

}  // namespace
