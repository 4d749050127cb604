// What drawing the real city costs: the game loaded through its menu at the
// high quality choice, in a hidden 1280×720 window (Mesa under a virtual X
// server in CI), the player standing at the start while the people walk and
// the traffic drives. One benchmark frame is one engine step; beside its time
// it reports the draw calls (all, of the shadow pass, of the UI), batches and
// triangles, and the drawing thread's CPU time against the simulation's (the
// rest of the step on the same thread). Skips without a display.
#include <benchmark/benchmark.h>

#include "app/FrameBridges.h"
#include "content/Content.h"
#include "game/ui/MyPlayerPrefs.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

using namespace platform;

namespace {

double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// CITY_DRAW_DUMP=1: the last frame's batches on stdout, to see where the
// draw calls go.
void DumpBatches(const render::RenderSystem& render) {
  for (const render::RenderQueue& q : render.lastQueues()) {
    auto list = [](const char* what, const std::vector<render::RenderBatch>& batches) {
      for (const auto& b : batches)
        std::printf("%s %-28s %-24s x%zu tris %d\n", what, b.mesh->name.c_str(), b.material->name.c_str(),
                    b.instances.size(), b.mesh->triangleCount());
    };
    list("opaque", q.opaque);
    list("transparent", q.transparent);
    list("shadow", q.shadowCasters);
    std::printf("particle batches %zu\n", q.particleBatches.size());
  }
}

void CityDrawFrame(benchmark::State& state, bool shadows) {
  core::LogCapture quiet;
  const std::string dir = (std::filesystem::temp_directory_path() / "citygame_bench_city_draw").string();
  std::filesystem::create_directories(dir);
  auto engine = std::make_unique<core::Engine>(core::EngineOptions{1, dir, false});
  content::RegisterContent(*engine);
  render::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.resizable = false;
  auto window = render::Window::Create("bench", 1280, 720, options);
  if (!window) {
    state.SkipWithError("no display");
    return;
  }
  auto& render = engine->System<render::RenderSystem>();
  render.AttachWindow(window.get());
  if (!render.hasGraphics()) {
    state.SkipWithError("no GL 3.3");
    return;
  }
  engine->System<ui::UiSystem>();
  engine->System<app::OverlayFeed>();
  core::Prefs::SetInt(game::ui::MyPlayerPrefs::Quality, 3);
  core::Prefs::SetInt(game::ui::MyPlayerPrefs::Resolution, 0);
  core::Prefs::SetInt(game::ui::MyPlayerPrefs::Shadow, shadows ? 1 : 0);
  engine->LoadScene(2);
  engine->StepFrames(2);
  engine->LoadScene(3);
  // The streets settle without drawing (a software rasteriser draws slowly).
  render.AttachWindow(nullptr);
  engine->StepSeconds(10.0, 1.0f / 60.0f);
  render.AttachWindow(window.get());
  engine->StepFrames(3);

  double drawCalls = 0, shadowCalls = 0, overlayCalls = 0, batches = 0, triangles = 0;
  double renderCpu = 0, stepCpu = 0, visibility = 0, build = 0;
  for (auto _ : state) {
    const double before = ThreadCpuMilliseconds();
    engine->Step(1.0f / 60.0f);
    stepCpu += ThreadCpuMilliseconds() - before;
    const render::RenderStats& s = render.stats();
    drawCalls += s.drawCalls;
    shadowCalls += s.shadowDrawCalls;
    overlayCalls += s.overlayDrawCalls;
    batches += s.batches;
    triangles += s.triangles;
    renderCpu += s.threadCpuMilliseconds;
    visibility += s.visibilityMilliseconds;
    build += s.buildMilliseconds;
  }
  const double n = std::max<double>(1.0, static_cast<double>(state.iterations()));
  state.counters["drawCalls"] = drawCalls / n;
  state.counters["shadowCalls"] = shadowCalls / n;
  state.counters["uiCalls"] = overlayCalls / n;
  state.counters["batches"] = batches / n;
  state.counters["triangles"] = triangles / n;
  // The drawing thread's CPU per frame (culling, batching, GL submission)
  // and the simulation's: the rest of the step, visibility reports included.
  state.counters["renderCpuMs"] = renderCpu / n;
  state.counters["simCpuMs"] = (stepCpu - renderCpu) / n;
  state.counters["renderPerSim"] = stepCpu > renderCpu ? renderCpu / (stepCpu - renderCpu) : 0.0;
  state.counters["visibilityMs"] = visibility / n;
  state.counters["buildMs"] = build / n;  // of renderCpuMs: culling and batching, the rest is GL
  if (std::getenv("CITY_DRAW_DUMP")) DumpBatches(render);
  render.AttachWindow(nullptr);
  engine.reset();
}

void BM_CityDrawHighShadows(benchmark::State& state) {
  CityDrawFrame(state, true);
}
void BM_CityDrawHighNoShadows(benchmark::State& state) {
  CityDrawFrame(state, false);
}
BENCHMARK(BM_CityDrawHighShadows)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_CityDrawHighNoShadows)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
