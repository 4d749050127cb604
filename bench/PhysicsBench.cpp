// One physics step of a city-sized scene (1,000 static boxes on a ground
// plane, 200 dynamic boxes kept awake) through the PhysicsWorld facade,
// beside a raw Bullet world holding the same content, so the facade's own
// cost reads as the ratio of the two. Also one ray across the city each way.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"

using platform::Vec3;
using namespace platform::core;
using namespace platform::physics;

namespace {

// On rows of 32, 1,000 buildings fill 31 rows and put 8 in the last.
constexpr int kStatic = 1000;
constexpr int kDynamic = 200;
constexpr float kStep = 0.02f;

// The content both worlds hold: building boxes on a 32 x 32 grid 25 m apart
// (sizes vary), crates dropped in the streets between them.
struct Content {
  struct Item {
    Vec3 position;
    Vec3 size;
  };
  std::vector<Item> buildings, crates;
  Content() {
    for (int i = 0; i < kStatic; ++i) {
      // The remainders vary the sizes without a random source, so both worlds get identical boxes.
      // Widths run from 8 to 16 m, which leaves at least 9 m between neighbours along x. Building
      // 40 is 9 m wide, 16 m high and 12 m deep, at x 200, z 25; using h / 2 as its centre height
      // sets its base on the ground.
      float w = 8.0f + static_cast<float>(i * 7 % 9), h = 6.0f + static_cast<float>(i * 13 % 30);
      buildings.push_back({Vec3((i % 32) * 25.0f, h / 2, (i / 32) * 25.0f), Vec3(w, h, 8.0f + (i * 5 % 7))});
    }
    // The 12.5 m offset puts each crate halfway between building centres. Crate 41 starts at x
    // 37.5, y 4, z 62.5.
    for (int i = 0; i < kDynamic; ++i)
      crates.push_back({Vec3((i % 20) * 25.0f + 12.5f, 1.0f + (i % 3) * 1.5f, (i / 20) * 25.0f + 12.5f),
                        Vec3(1.0f + (i % 4) * 0.5f, 1.0f, 1.5f)});
  }
};

EngineOptions BenchOptions() {
  Log::SetStderr(false);
  return EngineOptions{1, (std::filesystem::temp_directory_path() / "citygame-bench").string(), true};
}

void BM_FacadePhysicsStep(benchmark::State& state) {
  Engine engine(BenchOptions());
  Content content;
  GameObject::Create("ground").AddComponent<PlaneCollider>();
  for (auto& b : content.buildings) {
    GameObject& o = GameObject::Create("building");
    o.transform().SetPosition(b.position);
    o.AddComponent<BoxCollider>().SetSize(b.size);
  }
  std::vector<Rigidbody*> bodies;
  for (auto& c : content.crates) {
    GameObject& o = GameObject::Create("crate");
    o.transform().SetPosition(c.position);
    o.AddComponent<BoxCollider>().SetSize(c.size);
    bodies.push_back(&o.AddComponent<Rigidbody>());
  }
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  for (int i = 0; i < 50; ++i) world.PhysicsStep(kStep);  // let them land
  // Waking the crates is part of the timed work here and in the raw benchmark, so the ratio stays
  // fair. Without it, crates at rest would fall asleep and the step would have little left to
  // solve.
  for (auto _ : state) {
    for (Rigidbody* b : bodies) b->WakeUp();
    world.PhysicsStep(kStep);
  }
  state.counters["objects"] = world.objectCount();
}
BENCHMARK(BM_FacadePhysicsStep)->Unit(benchmark::kMicrosecond);

// Member order matters: the dispatcher and the world keep pointers to the members declared above
// them, and destruction runs in reverse, so bodies go before the shapes they point to.
struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> dynamic;

  // Takes ownership of the shape and adds a body at `p`. Zero mass makes the body static in
  // Bullet, so its inertia stays zero. The returned reference survives later calls because the
  // vector holds pointers, not the bodies themselves.
  btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, const Vec3& p, float mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    shapes.push_back(std::move(shape));
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  }
  RawWorld() {
    Content content;
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f), Vec3(0), 0.0f);
    // Bullet's box shape takes half extents, hence the factor 0.5 on the full sizes.
    for (auto& b : content.buildings)
      Add(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), b.position, 0.0f);
    for (auto& c : content.crates)
      dynamic.push_back(
          &Add(std::make_unique<btBoxShape>(btVector3(c.size.x, c.size.y, c.size.z) * 0.5f), c.position, 1.0f));
  }
  // The bodies are destroyed before `world`, whose own destructor still visits the objects it
  // holds, so they have to be taken out first.
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void BM_RawBulletStep(benchmark::State& state) {
  auto raw = std::make_unique<RawWorld>();
  // Zero substeps tells Bullet to advance by exactly the time given, one step per call, with no
  // accumulator. The 50 steps cover 1 s, enough for the highest crates, which drop 3.5 m in about
  // 0.85 s.
  for (int i = 0; i < 50; ++i) raw->world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) {
    for (btRigidBody* b : raw->dynamic) b->activate(true);
    raw->world.stepSimulation(kStep, 0, kStep);
  }
  state.counters["objects"] = raw->world.getNumCollisionObjects();
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

void BM_FacadeRaycastAcrossCity(benchmark::State& state) {
  Engine engine(BenchOptions());
  Content content;
  for (auto& b : content.buildings) {
    GameObject& o = GameObject::Create("building");
    o.transform().SetPosition(b.position);
    o.AddComponent<BoxCollider>().SetSize(b.size);
  }
  // No step or frame has run yet, so the buildings' positions are synced by hand before the first
  // ray.
  engine.System<PhysicsWorld>().SyncTransforms();
  // The ray starts in the street at z 12.5 and drifts 2 cm sideways per metre, passing the first
  // row until it meets building 46, at x 350, z 25, after about 353 m.
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(Vec3(-10, 3, 12.5f), Vec3(1, 0, 0.02f), 1000.0f));
}
BENCHMARK(BM_FacadeRaycastAcrossCity);

void BM_RawRaycastAcrossCity(benchmark::State& state) {
  auto raw = std::make_unique<RawWorld>();
  // Bullet wants two end points, so the direction is normalised and scaled to the same 1,000 m
  // reach.
  btVector3 from(-10, 3, 12.5f), to = from + btVector3(1, 0, 0.02f).normalized() * 1000.0f;
  for (auto _ : state) {
    // A fresh callback for each ray, because it keeps the closest hit fraction and a reused one
    // would cut the next ray short.
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    raw->world.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
  }
}
BENCHMARK(BM_RawRaycastAcrossCity);

}  // namespace
