// What the component core costs per frame: an empty frame, and a frame with
// 10,000 components that each use every per-frame hook and a repeating call.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform::core;

namespace {

struct Busy : Component {
  int counter = 0;
  static void Describe(TypeBuilder<Busy>& t) { t.Method("Tick", &Busy::Tick); }
  void OnFirstFrame() override { InvokeRepeating("Tick", 0.0f, 0.02f); }
  void OnFrame() override { ++counter; }
  void OnPhysicsStep() override { ++counter; }
  void OnAfterFrame() override { ++counter; }
  void Tick() { ++counter; }
};

void BM_EmptyFrame(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{1, "/tmp/citygame-bench", true});
  for (auto _ : state) engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithBusyComponents(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{1, "/tmp/citygame-bench", true});
  for (int i = 0; i < state.range(0); ++i) GameObject::Create("busy").AddComponent<Busy>();
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(0.02f);  // one physics step and one repeating call per component
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBusyComponents)->Arg(10000);

}  // namespace
