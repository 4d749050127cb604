// One frame (one physics step) of the city's traffic on flat ground: 50
// moving cars following their route leaders round a 400 m lane loop and 50
// parked cars behind their culling proxies, a camera looking over a part of
// them; the population manager and the world director present.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/traffic/RouteLeader.h"
#include "content/traffic/Traffic.h"
#include "game/population/AIManager.h"
#include "game/population/CarCuller.h"
#include "game/population/CarSpawner.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleBody.h"

#include <glm/common.hpp>

using namespace platform::core;
using platform::Vec3;

namespace {

constexpr int kMoving = 50;
constexpr int kParked = 50;

// Also silences the log on stderr. As the argument of the Engine constructor it runs first, so
// engine start-up is quiet too.
EngineOptions BenchOptions() {
  Log::SetStderr(false);
  return EngineOptions{1, (std::filesystem::temp_directory_path() / "citygame-bench").string(), true};
}

void Fill(Engine& engine) {
  GameObject::Create("Ground").AddComponent<platform::physics::PlaneCollider>();
  GameObject::Create("Player").SetTag("Player");
  GameObject& eye = GameObject::Create("Eye");
  eye.transform().SetPosition(Vec3(0, 2, -150));
  eye.AddComponent<platform::render::Camera>();
  auto& managers = GameObject::Create("Managers");
  auto& gm = managers.AddComponent<game::world::GameManager>();
  auto& ai = managers.AddComponent<game::population::AIManager>();
  ai.manCount = 0;
  ai.aiCarDist = 100000;  // every moving car stays on
  // The builder captures nothing, so it stays valid if the engine calls it after Fill has
  // returned.
  gm.cullerCube = &engine.AddTemplate("CullerCube", []() -> GameObject& {
    auto& root = GameObject::Create("CullerCube");
    root.AddComponent<platform::render::MeshRenderer>(platform::render::MeshBuilder::Box(Vec3(2.6f, 2.0f, 5.0f)),
                                                      platform::render::Material::Make("Proxy", platform::Vec4(0)));
    return root;
  });
  content::traffic::RegisterTrafficTemplates(engine);
  game::population::CarCuller::InstallProxyHook();

  std::vector<Vec3> loop;
  const Vec3 corners[] = {{-200, 0, -200}, {200, 0, -200}, {200, 0, 200}, {-200, 0, 200}};
  // Each 400 m side gives 20 points, 20 m apart, 80 in all. s / 20 stops at 0.95, so a corner
  // appears once, as the first point of the next side; (c + 1) % 4 closes the loop.
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s < 20; ++s) loop.push_back(glm::mix(corners[c], corners[(c + 1) % 4], s / 20.0f));
  const auto moving = content::traffic::MovingCarTemplates();
  for (int i = 0; i < kMoving; ++i) {
    // Spreads 50 cars over 80 points, multiplying first so the integer division keeps the spread:
    // i = 1 gives 1, i = 2 gives 3, i = 49 gives 78. No two cars share a point.
    const int at = (i * static_cast<int>(loop.size())) / kMoving;
    auto& leader = GameObject::Create("Leader").AddComponent<content::traffic::RouteLeader>();
    // The route has to be set before PlaceAt, which is given a place on it. The leader starts one
    // point ahead of its car; at + 1 is at most 79, still inside the loop.
    leader.points = loop;
    leader.PlaceAt(at + 1);
    GameObject& m = GameObject::Create("CarSpawner");
    m.transform().SetPosition(loop[static_cast<size_t>(at)] + Vec3(0, 0.6f, 0));
    // Turns the car towards the next point on the route, where its leader waits. Neighbouring
    // points are never equal, so the direction is never zero.
    m.transform().SetRotation(platform::LookRotation(leader.points[static_cast<size_t>((at + 1) % loop.size())] -
                                                     loop[static_cast<size_t>(at)]));
    auto& s = m.AddComponent<game::population::CarSpawner>();
    s.cars = moving;
    s.spawnChance = 100;
    // Only the moving spawners get a target; the parked ones below leave aiTarget alone.
    s.aiTarget = RefTo(&leader.transform());
  }
  const auto parked = content::traffic::ParkedCarTemplates();
  for (int i = 0; i < kParked; ++i) {
    GameObject& m = GameObject::Create("ParkedCarSpawner");
    // Two rows, even i at z = 60 and odd i at z = -40. x grows by 5 per car, so cars within a row
    // stand 10 m apart.
    m.transform().SetPosition(Vec3(-120.0f + 5.0f * static_cast<float>(i), 0.6f, (i % 2) ? -40.0f : 60.0f));
    auto& s = m.AddComponent<game::population::CarSpawner>();
    s.cars = parked;
    s.spawnChance = 100;
  }
}

void BM_TrafficFrame(benchmark::State& state) {
  Engine engine(BenchOptions());
  // The result is dropped: the call is made so that the physics system is there before Fill adds
  // the first collider.
  engine.System<platform::physics::PhysicsWorld>();
  Fill(engine);
  const float dt = engine.time().fixedDeltaTime;
  // Runs outside the timed loop, so spawning and the first drops to the ground are not measured.
  engine.StepFrames(120, dt);  // spawned, settled, cruising
  for (auto _ : state) engine.Step(dt);
  int moving = 0, parked = 0;
  // Sorted by whether Cull is set, after the last timed step. Compare the two counters with
  // kMoving and kParked to see how many cars the time really covers.
  for (auto* v : engine.FindObjectsOfType<platform::vehicle::VehicleBody>()) (v->Cull ? parked : moving) += 1;
  state.counters["moving_on"] = moving;
  state.counters["parked_on"] = parked;
  // The hook is static and outlives this engine. It is cleared so that nothing carries over to a
  // later engine; Fill installs it again on each run.
  platform::vehicle::VehicleBody::onCullProxy = nullptr;
}

}  // namespace

BENCHMARK(BM_TrafficFrame)->Unit(benchmark::kMicrosecond);
