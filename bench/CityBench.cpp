// The city's cost: generating the plan, building the city part (objects,
// meshes, colliders, navigation surfaces) without the bake, and the load a
// player waits for, headless: from the menu to the first city frame through
// the real scenes, once with the navigation mesh baked (an empty cache) and
// once with it loaded from the cache. One running city frame is measured
// beside the raw libraries (Bullet's step and DetourCrowd's update) on the
// same world in the same program, with the counts that drive the frame and
// the heap allocations a steady-state frame makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameStats.h"
#include "bench/CityPopulation.h"
#include "bench/CountingAllocator.h"

#include "content/Content.h"
#include "content/city/CityConfig.h"
#include "content/city/CityPlan.h"
#include "content/scenes/CityParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/navigation/NavMeshSystemImpl.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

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

// A population for the city other than its own: pedestrians and traffic
// cars, all kept switched on.
struct Population {
  int people = -1;  // -1: the city as it is made
  int cars = 0;
};

// The running city, headless, after `settle` seconds for the streets to
// settle: the player standing at the start, the people walking, the traffic
// driving and queueing round them.
std::unique_ptr<Engine> SettledCity(Population population = {}, double settle = 10.0) {
  std::string dir = TempFolder("citygame_bench_city_warm");
  auto engine = std::make_unique<Engine>(EngineOptions{1, dir, true});
  content::RegisterContent(*engine);
  if (population.people >= 0) bench::RegisterPopulatedCity(*engine, population.people, population.cars);
  engine->LoadScene(2);
  engine->StepFrames(2);
  engine->LoadScene(3);
  engine->StepSeconds(settle, 1.0f / 60.0f);
  return engine;
}

constexpr int kMeasuredFrames = 600;  // ten seconds, the same stretch for the game and the raw libraries
constexpr int kMinuteFrames = 3600;   // a minute of play, for the slowest frames
constexpr int kPopulationFrames = 180;     // three seconds at each chosen population
constexpr double kPopulationSettle = 6.0;  // seconds: every person spawned and walking
constexpr int kPopulationCars = 40;

void ReportCounts(benchmark::State& state, Engine& engine) {
  const app::FrameCounts c = app::FrameStats::Sample(engine);
  state.counters["people"] = c.people;
  state.counters["cars"] = c.cars;
  state.counters["bodies"] = c.bodies;
  state.counters["dynamic"] = c.dynamicBodies;
  state.counters["movingTriggers"] = c.movingTriggers;
  state.counters["pairs"] = c.broadphasePairs;
  state.counters["visible"] = c.visibleRenderers;
  state.counters["drawCalls"] = c.drawCalls;
}

// The process's CPU time in milliseconds (the machine may be shared: the
// frame percentiles count what the frame itself used, not the wait for a core).
double CpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// One frame of the running city (everything but drawing): time per frame,
// its p50, p99 and slowest (CPU time) over the measured frames, heap
// allocations per frame.
void MeasureCityFrames(benchmark::State& state, Engine& engine);

void BM_CityFrame(benchmark::State& state) {
  LogCapture quiet;
  auto engine = SettledCity();
  MeasureCityFrames(state, *engine);
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

// The same city for a minute after the same settling: the spread of the
// frame over a stretch long enough to meet the rare slow frames (spawns,
// objects switched on, scheduled looks that start together).
void BM_CityFrameMinute(benchmark::State& state) {
  LogCapture quiet;
  auto engine = SettledCity();
  MeasureCityFrames(state, *engine);
}
BENCHMARK(BM_CityFrameMinute)->Unit(benchmark::kMillisecond)->Iterations(kMinuteFrames);

// The same at a chosen population: range(0) people, 40 traffic cars.
void BM_CityFramePopulation(benchmark::State& state) {
  LogCapture quiet;
  auto engine = SettledCity({static_cast<int>(state.range(0)), kPopulationCars}, kPopulationSettle);
  MeasureCityFrames(state, *engine);
}
BENCHMARK(BM_CityFramePopulation)
    ->Arg(0)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPopulationFrames);

void MeasureCityFrames(benchmark::State& state, Engine& engine) {
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(state.max_iterations));  // no allocation of its own in the measured frames
  const uint64_t allocationsBefore = bench::HeapAllocations();
  bench::WatchAllocations(true);
  for (auto _ : state) {
    const double start = CpuMilliseconds();
    engine.Step(1.0f / 60.0f);
    ms.push_back(CpuMilliseconds() - start);
  }
  bench::WatchAllocations(false);
  const uint64_t allocations = bench::HeapAllocations() - allocationsBefore;
  std::sort(ms.begin(), ms.end());
  const double p50 = ms[ms.size() / 2];
  state.counters["p50cpu"] = p50;
  state.counters["p99cpu"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["p99/p50"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)] / p50;
  state.counters["maxcpu"] = ms.back();
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  ReportCounts(state, engine);
}

// The physics world's sync after one object of the settled city was
// switched off or on (what the cullers and spawners do to it): each
// iteration switches a small standing prop with one collision volume and
// syncs, so half the iterations take it out of the world and half put it
// back. `entries` is the number of Bullet objects the sync looks after.
void BM_CityPhysicsSyncAfterSwitch(benchmark::State& state) {
  LogCapture quiet;
  auto engine = SettledCity({}, 2.0);
  platform::core::GameObject* prop = nullptr;
  for (auto& o : engine->objects()) {
    if (!o->activeInHierarchy() || !o->transform().children().empty()) continue;
    if (o->components().size() != 1) continue;  // its collider only: no hooks, no body
    if (!o->GetComponent<platform::physics::Collider>()) continue;
    prop = o.get();
    break;
  }
  if (!prop) {
    state.SkipWithError("no standing prop in the city");
    return;
  }
  platform::physics::Physics::SyncTransforms();
  bool on = true;
  for (auto _ : state) {
    on = !on;
    prop->SetActive(on);
    platform::physics::Physics::SyncTransforms();
  }
  if (!on) prop->SetActive(true);
  state.counters["entries"] = engine->System<platform::physics::PhysicsWorld>().objectCount();
}
BENCHMARK(BM_CityPhysicsSyncAfterSwitch)->Unit(benchmark::kMicrosecond)->Iterations(400);

// The raw libraries on the same world: after the same ten seconds, the
// city's own Bullet world stepped at the same fixed 50 Hz inside 60 Hz
// frames, and the city's own crowd updated by the frame, with no game code
// between (so no new destinations and no vehicle rigs: Bullet's ray-cast
// vehicles are updated by the game's vehicle service, not by the step).
void MeasureRawLibraries(benchmark::State& state, Engine& engine);

void BM_RawLibrariesCityFrame(benchmark::State& state) {
  LogCapture quiet;
  auto engine = SettledCity();
  MeasureRawLibraries(state, *engine);
}
BENCHMARK(BM_RawLibrariesCityFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

// The raw libraries on the world of BM_CityFramePopulation with the same argument.
void BM_RawLibrariesPopulation(benchmark::State& state) {
  LogCapture quiet;
  auto engine = SettledCity({static_cast<int>(state.range(0)), kPopulationCars}, kPopulationSettle);
  MeasureRawLibraries(state, *engine);
}
BENCHMARK(BM_RawLibrariesPopulation)
    ->Arg(0)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPopulationFrames);

void MeasureRawLibraries(benchmark::State& state, Engine& engine) {
  auto& physics = engine.System<platform::physics::PhysicsWorld>();
  physics.SyncTransforms();
  btDiscreteDynamicsWorld& world = *physics.impl().world;
  dtCrowd* crowd = engine.System<platform::navigation::NavMeshSystem>().impl().agents.crowd;
  const float frame = 1.0f / 60.0f, fixed = engine.time().fixedDeltaTime;
  float accumulator = 0.0f;
  for (auto _ : state) {
    accumulator += frame;
    while (accumulator + 1e-6f >= fixed) {
      world.stepSimulation(fixed, 0, fixed);
      accumulator -= fixed;
    }
    if (crowd) crowd->update(frame, nullptr);
  }
  ReportCounts(state, engine);
}

}  // namespace
