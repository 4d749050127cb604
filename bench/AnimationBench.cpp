// What animating a crowd costs per frame: people with a walk clip keying a
// dozen bones, a state machine and a looping footstep event.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace platform;
using namespace platform::animation;

namespace {

// Receives the walk clip's footsteps: Describe registers the method under "Step", the same string
// the clip's events carry, so the two must change together.
struct Feet : core::Component {
  static void Describe(core::TypeBuilder<Feet>& t) { t.Method("Step", &Feet::Step); }
  void Step() { ++steps; }
  int steps = 0;
};

ControllerPtr PersonController() {
  auto walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
  const char* bones[] = {"Hips",
                         "Hips/Spine",
                         "Hips/Spine/Head",
                         "Hips/Spine/ArmL",
                         "Hips/Spine/ArmR",
                         "Hips/Spine/ArmL/ForeL",
                         "Hips/Spine/ArmR/ForeR",
                         "Hips/LegL",
                         "Hips/LegR",
                         "Hips/LegL/ShinL",
                         "Hips/LegR/ShinR",
                         "Hips/Spine/Neck"};
  // Each bone swings from -20 to 20 degrees and back; the keys at 0 and 1 second are equal, so the
  // loop closes without a jump. Twelve bones with three keys each make 36 keys.
  for (const char* b : bones)
    walk->AddKey(b, 0.0f, Vec3(-20, 0, 0)).AddKey(b, 0.5f, Vec3(20, 0, 0)).AddKey(b, 1.0f, Vec3(-20, 0, 0));
  walk->AddEvent(0.0f, "Step").AddEvent(0.5f, "Step");
  // The second argument names the float parameter added to the controller below, so both spellings
  // must match.
  walk->SetRootMotion(1.4f, "walkSpeed");
  auto c = std::make_shared<AnimatorController>("Person");
  c->AddFloat("walkSpeed", 1.0f).AddTrigger("Duck");
  c->AddState("Walk", walk);
  c->AddState("Duck", std::make_shared<AnimationClip>("duck", 0.5f, false));
  // Nothing in this benchmark sets the trigger, so the crowd keeps walking while the state machine
  // still has a transition to consider.
  c->AddTransition("Walk", "Duck").IfTrigger("Duck");
  c->AddTransition("Duck", "Walk").OnClipEnd();
  return c;
}

// Names and nesting must mirror the bone paths in PersonController, which start below the person's
// root: "Hips/Spine/ArmL/ForeL" is ForeL under ArmL under Spine under Hips.
void BuildRig(core::Transform& root) {
  auto& hips = core::GameObject::Create("Hips", &root);
  auto& spine = core::GameObject::Create("Spine", &hips.transform());
  core::GameObject::Create("Head", &spine.transform());
  core::GameObject::Create("Neck", &spine.transform());
  auto& armL = core::GameObject::Create("ArmL", &spine.transform());
  auto& armR = core::GameObject::Create("ArmR", &spine.transform());
  core::GameObject::Create("ForeL", &armL.transform());
  core::GameObject::Create("ForeR", &armR.transform());
  auto& legL = core::GameObject::Create("LegL", &hips.transform());
  auto& legR = core::GameObject::Create("LegR", &hips.transform());
  core::GameObject::Create("ShinL", &legL.transform());
  core::GameObject::Create("ShinR", &legR.transform());
}

void BM_AnimatedCrowdFrame(benchmark::State& state) {
  core::Log::SetStderr(false);
  core::Engine engine(
      core::EngineOptions{1, (std::filesystem::temp_directory_path() / "citygame-bench").string(), true});
  // One controller serves the whole crowd, so building its clips is not repeated per person.
  auto controller = PersonController();
  for (int i = 0; i < state.range(0); ++i) {
    auto& person = core::GameObject::Create("Person");
    BuildRig(person.transform());
    person.AddComponent<Feet>();
    person.AddComponent<Animator>().SetController(controller);
  }
  // One step outside the timed loop keeps first-frame work on the new objects out of the result.
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  // An item is one person for one frame: 100 people over 50 iterations count as 5000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// With a root and twelve bones each, 100 people make 1300 objects and 400 make 5200; comparing the
// two shows how cost grows with the crowd.
BENCHMARK(BM_AnimatedCrowdFrame)->Arg(100)->Arg(400);

}  // namespace
