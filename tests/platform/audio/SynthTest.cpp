/*
 * Checks sound synthesis and clip loading by measuring the finished sample buffers instead of
 * listening to them. A generator chain writes into one buffer and hands it over as a clip, whose
 * length, peak and zero crossings then stand for duration, loudness and pitch. Clips are also made
 * from float samples, 16-bit samples and a WAV assembled byte by byte, including input that has to
 * be clamped or refused. The fixture's captured log shows that refusals are reported.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"
#include "tests/support/TestWorld.h"

#include <cmath>

using namespace platform::audio;

namespace {

class SynthTest : public testing_support::TestWorld {};

// An empty clip gives 0. A NaN sample leaves the peak unchanged, because comparing with NaN is
// false inside std::max.
float Peak(const AudioClip& c) {
  float p = 0.0f;
  for (float s : c.samples()) p = std::max(p, std::fabs(s));
  return p;
}

// Counts sign changes between neighbours within [from, to). Zero counts as positive, so falling to
// exactly 0 and rising again is no crossing.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
  return n;
}

TEST_F(SynthTest, ClipsHaveTheRequestedLength) {
  struct Case {
    float seconds;
    int rate;
  };
  for (const Case c : {Case{0.4f, 22050}, Case{1.5f, 44100}, Case{0.05f, 8000}, Case{3.0f, 22050}}) {
    auto clip = Synth(c.seconds, c.rate).Noise(0.5f).Tone(220).ExpDecay(0.2f).Normalize().Build("shot");
    // A clip holds whole frames, so its length may miss the request by up to one sample period.
    EXPECT_NEAR(clip->length(), c.seconds, 1.0f / static_cast<float>(c.rate)) << c.seconds << " s at " << c.rate;
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(Peak(*clip), 0.9f, 1e-4f);
  }
}

TEST_F(SynthTest, TonesChirpsAndEnvelopesShapeTheBuffer) {
  auto tone = Synth(1.0f, 22050).Tone(440.0f, 0.5f).Build("a");
  // A sine crosses zero twice per cycle: 440 cycles give 880. The margin of 2 covers the two ends
  // of the buffer.
  EXPECT_NEAR(ZeroCrossings(tone->samples(), 0, tone->samples().size()), 880, 2);
  EXPECT_NEAR(Peak(*tone), 0.5f, 1e-3f);

  // A rising chirp crosses zero more often at its end than at its start.
  auto chirp = Synth(1.0f, 22050).Chirp(100.0f, 1600.0f).Build("rise");
  const auto& s = chirp->samples();
  EXPECT_GT(ZeroCrossings(s, s.size() * 9 / 10, s.size()), 4 * ZeroCrossings(s, 0, s.size() / 10));

  // The envelope rises from and falls to silence.
  auto blip = Synth(0.5f, 22050).Tone(800.0f, 1.0f, Waveform::Square).Envelope(0.1f, 0.1f, 0.5f, 0.1f).Build("blip");
  const auto& b = blip->samples();
  EXPECT_NEAR(std::fabs(b.front()), 0.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(b.back()), 0.0f, 0.01f);
  // At 0.3 s the attack and decay (0.2 s together) are over and the release, starting at 0.4 s,
  // has not begun. A full-scale square wave has magnitude 1, so the sample's magnitude is the
  // envelope itself.
  EXPECT_NEAR(std::fabs(b[static_cast<size_t>(0.3f * 22050)]), 0.5f, 1e-3f) << "sustain level";
}

TEST_F(SynthTest, NoiseIsDeterministicPerSeedAndLayersMix) {
  auto a = Synth(0.2f, 8000, 7).Noise().Build("a");
  auto b = Synth(0.2f, 8000, 7).Noise().Build("b");
  auto c = Synth(0.2f, 8000, 8).Noise().Build("c");
  EXPECT_EQ(a->samples(), b->samples());
  EXPECT_NE(a->samples(), c->samples());

  Synth tail(0.1f, 8000);
  tail.Tone(100.0f, 0.5f, Waveform::Square);
  Synth mixed(0.3f, 8000);
  // The 800 samples of the tail would cover 2000 to 2799, but the buffer ends at 2400, so the last
  // 400 are dropped and the size stays.
  mixed.Mix(tail, 1.0f, 0.25f);  // runs past the end: cut
  const auto& m = mixed.samples();
  EXPECT_EQ(m[0], 0.0f);
  EXPECT_NEAR(std::fabs(m[static_cast<size_t>(0.26f * 8000)]), 0.5f, 1e-6f);
  EXPECT_EQ(m.size(), 2400u);
}

TEST_F(SynthTest, ClipsFromSamplesInt16AndWav) {
  auto stereo = AudioClip::FromSamples("st", std::vector<float>(44100 * 2, 0.25f), 2, 44100);
  EXPECT_EQ(stereo->frames(), 44100);
  EXPECT_FLOAT_EQ(stereo->length(), 1.0f);
  // Samples are clamped to -1..1 and NaN becomes silence.
  auto loud = AudioClip::FromSamples("loud", {2.0f, -3.0f, std::nanf("")}, 1, 8000);
  EXPECT_EQ(loud->samples(), (std::vector<float>{1.0f, -1.0f, 0.0f}));
  // Three values cannot fill whole stereo frames: the result is an empty clip and a log line, not
  // null.
  auto bad = AudioClip::FromSamples("odd", {0.1f, 0.2f, 0.3f}, 2, 8000);
  EXPECT_EQ(bad->frames(), 0);
  EXPECT_TRUE(log.Contains("Audio clip odd"));
  auto i16 = AudioClip::FromInt16("i", {16384, -32768}, 1, 8000);
  EXPECT_FLOAT_EQ(i16->samples()[0], 0.5f);
  EXPECT_FLOAT_EQ(i16->samples()[1], -1.0f);

  // A 16-bit mono WAV of 0.5 s at 8000 Hz, written by hand.
  const uint32_t frames = 4000, dataBytes = frames * 2;
  std::string wav;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  wav += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk, 8 for the
  // data header, plus the samples.
  u32(36 + dataBytes);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  wav += "data";
  u32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(i % 2 ? 8192 : static_cast<uint16_t>(-8192)));
  auto decoded = AudioClip::FromWavBytes("hand.wav", wav);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->channels(), 1);
  EXPECT_EQ(decoded->sampleRate(), 8000);
  EXPECT_NEAR(decoded->length(), 0.5f, 1e-4f);
  // Odd samples are 8192, and 8192 / 32768 = 0.25.
  EXPECT_NEAR(decoded->samples()[1], 0.25f, 1e-4f);

  EXPECT_FALSE(AudioClip::FromWavBytes("junk.wav", "RIFF but not really"));
  EXPECT_TRUE(log.Contains("junk.wav"));
  EXPECT_FALSE(AudioClip::LoadWav(dataDir.path() + "/missing.wav"));
}

}  // namespace
