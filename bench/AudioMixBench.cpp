// What the audio thread spends mixing one device buffer of 1024 frames with
// many overlapping voices resampled by pitch.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Synth.h"
#include "platform/audio/internal/VoiceMixer.h"

using namespace platform::audio;

namespace {

void BM_MixVoices(benchmark::State& state) {
  auto clip = Synth(30.0f, 22050).Noise(0.3f).Tone(220.0f, 0.3f).Build("long");
  internal::VoiceMixer mixer(48000);
  for (int i = 0; i < state.range(0); ++i)
    mixer.Start(static_cast<uint32_t>(i + 1), clip, 0.0,
                internal::VoiceParams{0.1f, -1.0f + 0.1f * static_cast<float>(i % 20),
                                      0.7f + 0.01f * static_cast<float>(i), true, false});
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    mixer.Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(BM_MixVoices)->Arg(8)->Arg(32);

}  // namespace
