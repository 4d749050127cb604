// One physics step (one engine frame with exactly one step) of 100 test cars
// on a ground plane: driving in circles (every car awake, four wheel rays
// and tyre forces each), and parked (asleep after settling).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/testlot/ScriptedDriver.h"
#include "platform/vehicle/testlot/TestCar.h"

using namespace platform::core;
using platform::Vec3;
namespace vh = platform::vehicle;

namespace {

constexpr int kCars = 100;

EngineOptions BenchOptions() {
  Log::SetStderr(false);
  return EngineOptions{1, (std::filesystem::temp_directory_path() / "citygame-bench").string(), true};
}

void Fill(bool driving) {
  GameObject::Create("Ground").AddComponent<platform::physics::PlaneCollider>();
  for (int i = 0; i < kCars; ++i) {
    vh::TestCarOptions o;
    o.visuals = false;
    o.position = Vec3((i % 10) * 30.0f, 0.8f, (i / 10) * 30.0f);
    auto& v = *vh::BuildTestCar(o).GetComponent<vh::VehicleBody>();
    if (driving) vh::ScriptedDriver::TakeWheel(v).Drive({.throttle = 0.4f, .steer = i % 2 ? 0.6f : -0.6f});
  }
}

void RunSteps(benchmark::State& state, bool driving) {
  Engine engine(BenchOptions());
  engine.System<platform::physics::PhysicsWorld>();
  Fill(driving);
  float dt = engine.time().fixedDeltaTime;
  engine.StepFrames(150, dt);  // settled (and, when parked, asleep)
  for (auto _ : state) engine.Step(dt);
  int asleep = 0;
  for (auto* v : engine.FindObjectsOfType<vh::VehicleBody>()) asleep += v->rigidbody()->IsSleeping() ? 1 : 0;
  state.counters["cars"] = kCars;
  state.counters["asleep"] = asleep;
}

void BM_HundredCarsDriving(benchmark::State& state) {
  RunSteps(state, true);
}
void BM_HundredCarsParked(benchmark::State& state) {
  RunSteps(state, false);
}

}  // namespace

BENCHMARK(BM_HundredCarsDriving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredCarsParked)->Unit(benchmark::kMicrosecond);
