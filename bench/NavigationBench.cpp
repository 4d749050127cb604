// One crowd update for a city-sized scene: a 10 x 10 grid of blocks (each a
// building on a sidewalk, roads between them, about 400 m across) with 500
// walkers. The facade's step (settings sync, crowd update, writing poses
// back to the objects) runs beside a raw dtCrowd::update over the same mesh
// with the same agents and targets, so the facade's overhead is the ratio of
// the two. A third line times a whole engine frame with the same crowd.
//
// The baked mesh is cached in a folder under the system's temporary
// directory, so only the first run pays for the bake.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/detail/NavNative.h"

using platform::Vec3;
using namespace platform::core;
using namespace platform::navigation;

namespace {

constexpr int kBlocks = 10;
constexpr float kPitch = 40.0f;    // block plus road
constexpr float kRoadHalf = 4.0f;  // roads are 8 m wide
constexpr int kAgents = 500;
constexpr float kStep = 1.0f / 60.0f;

void Box(const char* name, int area, const Vec3& center, const Vec3& size) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetPosition(center);
  auto& s = o.AddComponent<NavSurface>();
  s.area = area;
  s.SetBox(Vec3(0.0f), size);
}

void BuildCity() {
  const float extent = kBlocks * kPitch;
  for (int i = 0; i <= kBlocks; ++i) {
    const float c = static_cast<float>(i) * kPitch;
    Box("RoadX", NavArea::kRoad, Vec3(extent * 0.5f, -0.1f, c), Vec3(extent + 2 * kRoadHalf, 0.2f, 2 * kRoadHalf));
    Box("RoadZ", NavArea::kRoad, Vec3(c, -0.1f, extent * 0.5f), Vec3(2 * kRoadHalf, 0.2f, extent + 2 * kRoadHalf));
  }
  const float block = kPitch - 2 * kRoadHalf;
  for (int x = 0; x < kBlocks; ++x)
    for (int z = 0; z < kBlocks; ++z) {
      const Vec3 centre((static_cast<float>(x) + 0.5f) * kPitch, 0.0f, (static_cast<float>(z) + 0.5f) * kPitch);
      Box("Sidewalk", NavArea::kSidewalk, centre + Vec3(0, -0.1f, 0), Vec3(block, 0.2f, block));
      const float height = 10.0f + static_cast<float>((x * 7 + z * 3) % 5) * 5.0f;
      Box("Building", NavArea::kNotWalkable, centre + Vec3(0, height * 0.5f, 0), Vec3(block - 8, height, block - 8));
    }
}

struct Walker {
  Vec3 start;
  Vec3 target;
  float speed;
};

// One city, one engine and one set of walkers for every benchmark.
struct City {
  City() {
    Log::SetStderr(false);
    const std::string dir = (std::filesystem::temp_directory_path() / "citygame-bench-nav").string();
    engine = std::make_unique<Engine>(EngineOptions{7, dir, true});
    engine->RegisterScene(1, "BenchCity", BuildCity);
    nav = &engine->System<NavMeshSystem>();
    nav->crowdSettings().initialCapacity = kAgents;
    engine->LoadScene(1);
    for (int i = 0; i < kAgents; ++i) {
      Walker w{};
      nav->RandomPoint(NavArea::kAllAreas, &w.start);
      // A target far enough away that nobody arrives while the benchmark runs.
      do nav->RandomPoint(NavArea::kAllAreas, &w.target);
      while (glm::length(w.target - w.start) < 150.0f);
      w.speed = engine->random().Range(1.2f, 2.2f);
      walkers.push_back(w);
      GameObject& o = GameObject::Create("Walker");
      o.transform().SetPosition(w.start);
      auto& a = o.AddComponent<NavAgent>();
      a.speed = w.speed;
      a.SetDestination(w.target);
      agents.push_back(&a);
    }
    engine->Step(kStep);  // plan every path once
  }
  std::unique_ptr<Engine> engine;
  NavMeshSystem* nav = nullptr;
  std::vector<Walker> walkers;
  std::vector<NavAgent*> agents;
};

City& TheCity() {
  static City city;
  return city;
}

void BM_FacadeCrowdUpdate(benchmark::State& state) {
  City& city = TheCity();
  for (auto _ : state) city.nav->AfterFrameSteps(kStep);
  state.SetItemsProcessed(state.iterations() * kAgents);
  state.counters["polygons"] = static_cast<double>(city.nav->polygonCount());
}
BENCHMARK(BM_FacadeCrowdUpdate)->Unit(benchmark::kMicrosecond);

void BM_RawCrowdUpdate(benchmark::State& state) {
  City& city = TheCity();
  dtNavMesh* mesh = detail::NativeNavMesh(*city.nav);
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(kAgents, city.nav->crowdSettings().maxAgentRadius, mesh);
  detail::ConfigureCrowd(*crowd);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh, 2048);
  const float ext[3] = {5, 5, 5};
  for (const Walker& w : city.walkers) {
    dtCrowdAgentParams p{};
    p.radius = 0.3f;
    p.height = 1.8f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = w.speed;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = city.nav->crowdSettings().separationWeight;
    p.updateFlags = detail::AgentUpdateFlags();
    const int idx = crowd->addAgent(&w.start.x, &p);
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&w.target.x, ext, crowd->getFilter(0), &ref, nearest);
    crowd->requestMoveTarget(idx, ref, nearest);
  }
  crowd->update(kStep, nullptr);
  for (auto _ : state) crowd->update(kStep, nullptr);
  state.SetItemsProcessed(state.iterations() * kAgents);
  dtFreeNavMeshQuery(query);
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_RawCrowdUpdate)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameWithCrowd(benchmark::State& state) {
  City& city = TheCity();
  for (auto _ : state) city.engine->Step(kStep);
  state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_EngineFrameWithCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
