// One frame of the city's pedestrians on a flat, baked 240 m square: the
// population manager spawns 10, 100 or 1,000 people from the real person
// template at target points on a grid, every one within range (animated,
// wandering, their ragdoll bodies carried), with the world director present.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/people/People.h"
#include "game/population/AIManager.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform::core;
using platform::Vec3;

namespace {

constexpr float kFloor = 240.0f;

EngineOptions BenchOptions() {
  Log::SetStderr(false);
  return EngineOptions{1, (std::filesystem::temp_directory_path() / "citygame-bench-people").string(), true};
}

void Fill(Engine& engine, int people) {
  GameObject& ground = GameObject::Create("Ground");
  auto& box = ground.AddComponent<platform::physics::BoxCollider>();
  box.SetSize(Vec3(kFloor, 0.2f, kFloor));
  box.SetCenter(Vec3(0, -0.1f, 0));
  auto& surface = ground.AddComponent<platform::navigation::NavSurface>();
  surface.area = platform::navigation::NavArea::kSidewalk;
  surface.SetBox(Vec3(0, -0.1f, 0), Vec3(kFloor, 0.2f, kFloor));
  engine.System<platform::navigation::NavMeshSystem>().Bake();

  GameObject::Create("Player").SetTag("Player");
  auto& managers = GameObject::Create("Managers");
  managers.AddComponent<game::world::GameManager>();
  auto& ai = managers.AddComponent<game::population::AIManager>();
  content::RegisterPeopleTemplates(engine);
  ai.man = engine.FindTemplate(content::kManTemplate);
  ai.manCount = people;
  ai.aiPeopleDist = 100000;  // everybody stays on
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      GameObject& t = GameObject::Create("ManTarget " + std::to_string(i * 12 + j));
      t.transform().SetPosition(Vec3(-110.0f + 20.0f * static_cast<float>(i), 0, -110.0f + 20.0f * static_cast<float>(j)));
      ai.manTargets.push_back(RefTo(&t.transform()));
    }
}

void BM_PeopleFrame(benchmark::State& state) {
  Engine engine(BenchOptions());
  engine.System<platform::physics::PhysicsWorld>();
  Fill(engine, static_cast<int>(state.range(0)));
  const float dt = engine.time().fixedDeltaTime;
  engine.StepFrames(60, dt);  // spawned, agents on, walking
  for (auto _ : state) engine.Step(dt);
  auto* ai = game::population::AIManager::Instance();
  state.counters["people"] = ai ? static_cast<double>(ai->alivePeople.size()) : 0.0;
}
BENCHMARK(BM_PeopleFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
