// What the flight recorder costs a frame: the same frame (input read from a
// moving finger, a held key and axes, then the engine's frame) without and
// with every frame written to an input journal on disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputJournalWriter.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

using namespace platform;

namespace {

void BM_InputFrame(benchmark::State& state) {
  core::Log::SetStderr(false);
  const std::string folder = std::filesystem::temp_directory_path().string() + "/citygame-bench-journal";
  std::filesystem::create_directories(folder);
  core::Engine engine(core::EngineOptions{1, folder, true});
  auto& inputSystem = engine.System<input::InputSystem>();
  auto& input = inputSystem.UseScripted();
  const bool recording = state.range(0) != 0;
  if (recording) {
    auto writer = std::make_shared<input::InputJournalWriter>();
    if (!writer->Open(folder + "/bench.cgij", {1, 1280, 720, 3, 0, "bench"})) {
      state.SkipWithError("cannot write the journal");
      return;
    }
    inputSystem.StartRecording(writer);
  }
  for (int i = 0; i < 40; ++i) core::GameObject::Create("prop");
  input.TouchDown(0, {900, 300});
  input.KeyDown(input::KeyCode::W);
  input.SetAxis(input::kAxisVertical, 1.0f);
  float x = 900;
  for (auto _ : state) {
    x = x > 1200 ? 900 : x + 3;
    input.TouchMove(0, {x, 300});
    engine.Step(1.0f / 60.0f);
  }
  state.SetLabel(recording ? "recording" : "not recording");
}
BENCHMARK(BM_InputFrame)->Arg(0)->Arg(1);

}  // namespace
