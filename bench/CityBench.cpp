// The city's cost: generating the plan, building the city part (objects,
// meshes, colliders, navigation surfaces) without the bake, and the load a
// player waits for, headless: from the menu to the first city frame through
// the real scenes, once with the navigation mesh baked (an empty cache) and
// once with it loaded from the cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/city/CityConfig.h"
#include "content/city/CityPlan.h"
#include "content/scenes/CityParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform::core;

namespace {

std::string TempFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(dir);
  return dir.string();
}

void BM_CityPlan(benchmark::State& state) {
  for (auto _ : state) {
    auto plan = content::city::CityPlan::Generate(content::city::kCitySeed);
    benchmark::DoNotOptimize(plan.buildings.data());
  }
}
BENCHMARK(BM_CityPlan)->Unit(benchmark::kMillisecond);

void BM_CityBuild(benchmark::State& state) {
  LogCapture quiet;
  std::string dir = TempFolder("citygame_bench_city_build");
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(EngineOptions{1, dir, true});
    state.ResumeTiming();
    engine->BeginConstruction();
    const auto& city = content::BuildCity();
    engine->EndConstruction();
    benchmark::DoNotOptimize(city.planHash);
    state.PauseTiming();
    state.counters["objects"] = static_cast<double>(engine->objects().size());
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CityBuild)->Unit(benchmark::kMillisecond);

// Menu up, then the city scene loaded and its first frame stepped.
void MenuToFirstCityFrame(benchmark::State& state, bool warmCache) {
  LogCapture quiet;
  std::string dir = TempFolder(warmCache ? "citygame_bench_city_warm" : "citygame_bench_city_cold");
  for (auto _ : state) {
    state.PauseTiming();
    if (!warmCache) std::filesystem::remove_all(std::filesystem::path(dir) / "navcache");
    auto engine = std::make_unique<Engine>(EngineOptions{1, dir, true});
    content::RegisterContent(*engine);
    engine->LoadScene(2);
    engine->StepFrames(2);
    state.ResumeTiming();
    engine->LoadScene(3);
    engine->Step(1.0f / 60.0f);
    state.PauseTiming();
    state.counters["objects"] = static_cast<double>(engine->objects().size());
    engine.reset();
    state.ResumeTiming();
  }
}
void BM_MenuToFirstCityFrameBaking(benchmark::State& state) {
  MenuToFirstCityFrame(state, false);
}
void BM_MenuToFirstCityFrameCached(benchmark::State& state) {
  MenuToFirstCityFrame(state, true);
}
BENCHMARK(BM_MenuToFirstCityFrameBaking)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MenuToFirstCityFrameCached)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of the running city, headless (everything but drawing): the
// player standing at the start, the people walking, the traffic driving and
// queueing round them, after ten seconds for the streets to settle.
void BM_CityFrame(benchmark::State& state) {
  LogCapture quiet;
  std::string dir = TempFolder("citygame_bench_city_warm");
  auto engine = std::make_unique<Engine>(EngineOptions{1, dir, true});
  content::RegisterContent(*engine);
  engine->LoadScene(2);
  engine->StepFrames(2);
  engine->LoadScene(3);
  engine->StepSeconds(10.0, 1.0f / 60.0f);
  for (auto _ : state) engine->Step(1.0f / 60.0f);
  size_t active = 0;
  for (const auto& o : engine->objects())
    if (o && o->activeInHierarchy()) ++active;
  state.counters["active objects"] = static_cast<double>(active);
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
