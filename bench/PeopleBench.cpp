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

#include "content/people/People.h"
#include "content/scenes/CityParts.h"
#include "content/traffic/RouteLeader.h"
#include "content/traffic/Traffic.h"
#include "game/population/AIManager.h"
#include "game/population/CarSpawner.h"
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

// `count` more traffic cars spread along the city's lane loops, each with a
// route leader to follow, as the city's own markers have.
void AddTraffic(const content::CityLayout& city, int count) {
  if (count <= 0 || city.carRoutes.empty()) return;
  const auto moving = content::traffic::MovingCarTemplates();
  const int routes = static_cast<int>(city.carRoutes.size());
  const int perRoute = (count + routes - 1) / routes;
  int made = 0;
  for (int r = 0; r < routes && made < count; ++r) {
    const auto& points = city.carRoutes[static_cast<size_t>(r)].points;
    const int n = static_cast<int>(points.size());
    if (n < 2) continue;
    for (int k = 0; k < perRoute && made < count; ++k, ++made) {
      // Half a spacing along, between the city's own markers.
      const int at = ((2 * k + 1) * n / (2 * perRoute)) % n;
      auto& leader = GameObject::Create("Bench Leader").AddComponent<content::traffic::RouteLeader>();
      leader.points = points;
      leader.PlaceAt(at + 1);
      GameObject& marker = GameObject::Create("Bench CarSpawner");
      marker.transform().SetPosition(points[static_cast<size_t>(at)] + platform::Vec3(0, 0.6f, 0));
      marker.transform().SetRotation(
          platform::LookRotation(points[static_cast<size_t>((at + 1) % n)] - points[static_cast<size_t>(at)]));
      auto& spawner = marker.AddComponent<game::population::CarSpawner>();
      spawner.cars = moving;
      spawner.spawnChance = 100;
      spawner.aiTarget = RefTo(&leader.transform());
      leader.FollowCarOf(spawner);
    }
  }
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
    if (auto* ai = managers.GetComponent<game::population::AIManager>()) {
      ai->manCount = people;
      ai->aiPeopleDist = 100000;  // everybody stays on
      ai->aiCarDist = 100000;
    }
    int kept = 0;
    for (auto* marker : Engine::Current().FindObjectsOfType<game::population::CarSpawner>()) {
      if (!marker->aiTarget) continue;                      // parked cars stay as the city has them
      marker->spawnChance = kept < kTrafficCars ? 100 : 0;  // a marker without a car still goes
      ++kept;
    }
    AddTraffic(city, kTrafficCars - kept);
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
