// One frame of the city's population, headless, in the real city (streets,
// navigation mesh, world managers, player rig with its camera): 10, 100 or
// 1,000 pedestrians from the real person template, all within the
// population manager's range (walking the sidewalks, greeting, their rigs
// and animation switched by what the camera sees), idle extras, shopkeepers,
// and 50 target-following traffic cars on the streets (plus the city's
// waypoint cars). The cost of a frame with two police officers pursuing the
// player is measured beside it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/CityPopulation.h"
#include "content/people/People.h"
#include "content/scenes/CityParts.h"
#include "content/traffic/Traffic.h"
#include "game/population/AIManager.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace platform::core;

namespace {

constexpr int kTrafficCars = 50;

EngineOptions BenchOptions() {
  Log::SetStderr(false);
  const auto dir = std::filesystem::temp_directory_path() / "citygame-bench-people";
  std::filesystem::create_directories(dir);
  return EngineOptions{1, dir.string(), true};  // the navigation cache survives between runs
}

// The city scene with `people` pedestrians and exactly kTrafficCars traffic
// target-following traffic cars (the city's markers, all making a car, and
// more where the city has fewer).
void LoadCity(Engine& engine, int people) {
  engine.RegisterScene(3, "City", [people] {
    const content::CityLayout& city = content::BuildCity();
    auto& managers = content::BuildWorldManagers(city);
    content::traffic::PlaceTraffic(city);
    content::BuildPlayerRig(city);
    content::BuildPopulation(managers, city);
    bench::PopulateCity(managers, city, people, kTrafficCars);
  });
  engine.LoadScene(3);
}

void Report(benchmark::State& state) {
  auto* ai = game::population::AIManager::Instance();
  state.counters["people"] = ai ? static_cast<double>(ai->alivePeople.size()) : 0.0;
  state.counters["trafficCars"] = ai ? static_cast<double>(ai->aiCars.size()) : 0.0;
  state.counters["police"] = ai ? static_cast<double>(ai->AlivePolice) : 0.0;
}

void BM_CityPopulationFrame(benchmark::State& state) {
  Engine engine(BenchOptions());
  LoadCity(engine, static_cast<int>(state.range(0)));
  const float dt = 1.0f / 60.0f;
  engine.StepFrames(120, dt);  // spawned, agents on, walking, cars rolling
  for (auto _ : state) engine.Step(dt);
  Report(state);
}
BENCHMARK(BM_CityPopulationFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same with the wanted level raised once: two officers chase the player.
void BM_CityPopulationFrameWithPolice(benchmark::State& state) {
  Engine engine(BenchOptions());
  LoadCity(engine, static_cast<int>(state.range(0)));
  const float dt = 1.0f / 60.0f;
  engine.StepFrames(60, dt);
  if (auto* gm = game::world::GameManager::Instance()) gm->WantedLevelUp();
  engine.StepFrames(60, dt);
  for (auto _ : state) engine.Step(dt);
  Report(state);
}
BENCHMARK(BM_CityPopulationFrameWithPolice)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
