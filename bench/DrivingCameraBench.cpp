// One physics step (one engine frame with exactly one step) of the driven
// car: its tilt and pad input and the chase rig's follow (one 1 m surface
// ray and one line to the wanted place), among 50 parked cars and a row of
// walls, against the same frame without the rig.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/vehicles/CameraControl.h"
#include "game/vehicles/MobileInputGet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/DrivePadBuilder.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/testlot/TestCar.h"

using namespace platform::core;
using platform::Vec3;
namespace vh = platform::vehicle;

namespace {

// Evaluated as the argument of the Engine constructor, so logging to stderr is already off while
// the engine starts up.
EngineOptions BenchOptions() {
  Log::SetStderr(false);
  return EngineOptions{1, (std::filesystem::temp_directory_path() / "citygame-bench").string(), true};
}

// Builds the same lot for both benchmarks; `withRig` adds only the camera objects, so the
// difference between the two times is the cost of the rig.
void RunSteps(benchmark::State& state, bool withRig) {
  Engine engine(BenchOptions());
  engine.System<platform::physics::PhysicsWorld>();
  GameObject::Create("Ground").AddComponent<platform::physics::PlaneCollider>();
  for (int i = 0; i < 20; ++i) {
    GameObject& wall = GameObject::Create("Wall");
    // Walls alternate between x = -15 and 15, 12 m apart along z: wall 3 stands at x 15, z 36. A
    // centre height of 2 puts the 4 m box on the ground.
    wall.transform().SetPosition(Vec3(-15.0f + (i % 2) * 30.0f, 2.0f, i * 12.0f));
    wall.AddComponent<platform::physics::BoxCollider>().SetSize(Vec3(1.0f, 4.0f, 10.0f));
  }
  for (int i = 0; i < 50; ++i) {
    vh::TestCarOptions o;
    o.visuals = false;
    // Two lines of parked cars at x = -8 and 8, inside the walls, leave the middle free for the
    // driven car.
    o.position = Vec3((i % 2 ? 8.0f : -8.0f), 0.8f, i * 5.0f);
    vh::BuildTestCar(o).SetLayerRecursively(8);
  }
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<platform::ui::Canvas>();
  vh::BuildDrivePad(canvas.transform());

  vh::TestCarOptions o;
  o.visuals = false;
  GameObject& car = vh::BuildTestCar(o);
  car.SetLayerRecursively(8);
  car.GetComponent<vh::VehicleBody>()->HandControlTo(&car.AddComponent<game::vehicles::MobileInputGet>());
  if (withRig) {
    GameObject& rig = GameObject::Create("Car Camera");
    GameObject& eye = GameObject::Create("Eye", &rig.transform());
    eye.AddComponent<platform::render::Camera>();
    auto& cc = rig.AddComponent<game::vehicles::CameraControl>();
    // Only layer 0 is in the mask, so the cars, all put on layer 8, are left out of the rig's
    // casts.
    cc.castMask = platform::physics::LayerMask::Bit(0);
    cc.SetTarget(&car.transform());
  }
  auto& in = engine.System<platform::input::InputSystem>().UseScripted();
  in.SetAcceleration(Vec3(0.05f, 0.0f, 0.0f));
  // Pressed once and not released, so the key stays held through the warm-up and the timed frames.
  in.KeyDown(platform::input::KeyCode::W);
  const float dt = engine.time().fixedDeltaTime;
  // These 100 frames are untimed and keep start-up work out of the result. The timed loop carries
  // on from the state they leave, so the car is not reset between iterations.
  engine.StepFrames(100, dt);
  for (auto _ : state) engine.Step(dt);
}

void BM_DrivenCarWithChaseRig(benchmark::State& state) {
  RunSteps(state, true);
}
void BM_DrivenCarWithoutRig(benchmark::State& state) {
  RunSteps(state, false);
}

}  // namespace

BENCHMARK(BM_DrivenCarWithChaseRig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrivenCarWithoutRig)->Unit(benchmark::kMicrosecond);
