// String tables: the one-time import of the shipped tables, a lookup in the
// current language (two hash probes), and bracketed-key replacement.
#include "game/localisation/LanguageSelector.h"
#include "game/localisation/Localizator.h"
#include "game/localisation/StringTables.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using game::localisation::Localizator;

std::unique_ptr<platform::core::Engine> MakeEngine() {
  platform::core::Log::SetStderr(false);
  platform::core::EngineOptions options;
  options.dataDir = (std::filesystem::temp_directory_path() / "citygame-bench-loc").string();
  auto engine = std::make_unique<platform::core::Engine>(options);
  game::localisation::RegisterStringTables(*engine);
  return engine;
}

void BM_ImportShippedTables(benchmark::State& state) {
  auto engine = MakeEngine();
  for (auto _ : state) {
    Localizator::Init();
    benchmark::DoNotOptimize(Localizator::KeyCount());
  }
  Localizator::Forget();
}
BENCHMARK(BM_ImportShippedTables);

void BM_GetLoc(benchmark::State& state) {
  auto engine = MakeEngine();
  game::localisation::LanguageSelector::Instance().language = game::localisation::LanguageSelector::English;
  Localizator::Init();
  for (auto _ : state) benchmark::DoNotOptimize(Localizator::GetLoc("GunShopCostTitle"));
  Localizator::Forget();
}
BENCHMARK(BM_GetLoc);

void BM_Localize(benchmark::State& state) {
  auto engine = MakeEngine();
  Localizator::Init();
  const std::string text = "[HeadShot] +50$ [SOLD] and [Game Saved], see [Tutorial1]";
  for (auto _ : state) benchmark::DoNotOptimize(Localizator::Localize(text));
  Localizator::Forget();
}
BENCHMARK(BM_Localize);

// Bracketed-key replacement over a long text of `range(0)` keys: the time
// per key must stay flat as the text grows (the reported complexity is
// linear). `range(1)` = 1 puts one invalid UTF-8 byte at the start, which
// sends the search down the tolerant path.
void BM_LocalizeLongText(benchmark::State& state) {
  auto engine = MakeEngine();
  game::localisation::LanguageSelector::Instance().language = game::localisation::LanguageSelector::English;
  Localizator::Init();
  std::string text = state.range(1) ? "\xff" : "";
  for (int64_t i = 0; i < state.range(0); ++i) text += "[SOLD] ab ";
  for (auto _ : state) benchmark::DoNotOptimize(Localizator::Localize(text));
  state.SetComplexityN(state.range(0));
  state.counters["keys"] = static_cast<double>(state.range(0));
  Localizator::Forget();
}
BENCHMARK(BM_LocalizeLongText)
    ->ArgsProduct({{5000, 20000, 80000, 320000}, {0}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalizeLongText)
    ->ArgsProduct({{5000, 20000, 80000, 320000}, {1}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
