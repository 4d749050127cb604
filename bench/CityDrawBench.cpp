// What drawing the real city costs: the game loaded through its menu at the
// high quality choice, in a hidden 1280×720 window (Mesa under a virtual X
// server in CI), while the people walk and the traffic drives, from several
// views: the player's start (shadows on and off), downtown at a junction
// among the tall buildings, looking down the longest street from the city's
// edge, the map open, and at the wheel of a car driving off. One benchmark
// frame is one engine step; beside its time
// it reports the draw calls (all, of the shadow pass, of the UI), batches and
// triangles, and the drawing thread's CPU time against the simulation's (the
// rest of the step on the same thread). Skips without a display.
#include <benchmark/benchmark.h>

#include "app/FrameBridges.h"
#include "bench/CountingAllocator.h"
#include "content/Content.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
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

enum class View { Start, Downtown, LongStreet, Map, Driving };

const char* ViewName(View view, bool shadows) {
  switch (view) {
    case View::Start:
      return shadows ? "start" : "start_no_shadows";
    case View::Downtown:
      return "downtown";
    case View::LongStreet:
      return "long_street";
    case View::Map:
      return "map";
    case View::Driving:
      return "driving";
  }
  return "view";
}

// Puts the player on the ground at (x, z), facing `yaw` degrees (0 looks
// along +z, 90 along +x).
bool PlacePlayer(float x, float z, float yaw) {
  auto* gm = game::world::GameManager::Instance();
  auto* body = gm ? gm->player.get() : nullptr;
  if (!body) return false;
  auto hit = physics::Physics::Raycast(Vec3(x, 80.0f, z), Vec3(0, -1, 0), 200.0f);
  body->transform().SetPosition(Vec3(x, (hit ? hit->point.y : 0.0f) + 0.1f, z));
  if (auto* look = body->look.get()) look->SetYaw(yaw);
  return true;
}

// Takes the wheel of the traffic car nearest the player.
bool TakeNearestCar(core::Engine& engine) {
  auto* gm = game::world::GameManager::Instance();
  auto* body = gm ? gm->player.get() : nullptr;
  if (!body) return false;
  const Vec3 at = body->transform().position();
  game::vehicles::MobileInputGet* nearest = nullptr;
  float best = 1e9f;
  for (auto* car : engine.FindObjectsOfType<game::vehicles::MobileInputGet>()) {
    float d = glm::distance(car->transform().position(), at);
    if (d < best) {
      best = d;
      nearest = car;
    }
  }
  if (!nearest) return false;
  gm->carToDrive = nearest->MakeRef<game::vehicles::MobileInputGet>();
  gm->EnterCar();
  return gm->InTheCar;
}

void CityDrawFrame(benchmark::State& state, bool shadows, View view = View::Start) {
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
  auto& input = engine->System<input::InputSystem>().UseScripted();
  core::Prefs::SetInt(game::ui::MyPlayerPrefs::Quality, 3);
  core::Prefs::SetInt(game::ui::MyPlayerPrefs::Resolution, 0);
  core::Prefs::SetInt(game::ui::MyPlayerPrefs::Shadow, shadows ? 1 : 0);
  engine->LoadScene(2);
  engine->StepFrames(2);
  engine->LoadScene(3);
  // The streets settle without drawing (a software rasteriser draws slowly).
  render.AttachWindow(nullptr);
  engine->StepSeconds(10.0, 1.0f / 60.0f);
  bool placed = true;
  switch (view) {
    case View::Start:
      break;
    case View::Downtown:  // the junction at the tall buildings' heart, looking north
      placed = PlacePlayer(70.0f, -6.0f, 20.0f);
      break;
    case View::LongStreet:  // from the west edge along the street z = 0, 600 m
      placed = PlacePlayer(-292.0f, -2.0f, 90.0f);
      break;
    case View::Map:
      input.TapKey(input::KeyCode::M);
      break;
    case View::Driving:
      placed = TakeNearestCar(*engine);
      input.KeyDown(input::KeyCode::W);
      break;
  }
  if (!placed) {
    state.SkipWithError("the view could not be set up");
    return;
  }
  engine->StepSeconds(1.0, 1.0f / 60.0f);
  render.AttachWindow(window.get());
  engine->StepFrames(3);

  double drawCalls = 0, shadowCalls = 0, overlayCalls = 0, batches = 0, triangles = 0, uploads = 0;
  double renderCpu = 0, stepCpu = 0, visibility = 0, build = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const double before = ThreadCpuMilliseconds();
    const uint64_t allocationsBefore = bench::OperatorNewAllocations();
    engine->Step(1.0f / 60.0f);
    allocations += bench::OperatorNewAllocations() - allocationsBefore;
    stepCpu += ThreadCpuMilliseconds() - before;
    const render::RenderStats& s = render.stats();
    drawCalls += s.drawCalls;
    shadowCalls += s.shadowDrawCalls;
    overlayCalls += s.overlayDrawCalls;
    batches += s.batches;
    triangles += s.triangles;
    uploads += s.instanceUploads;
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
  state.counters["instanceUploads"] = uploads / n;  // of the instanced draws, those that sent their instances
  // The drawing thread's CPU per frame (culling, batching, GL submission)
  // and the simulation's: the rest of the step, visibility reports included.
  state.counters["renderCpuMs"] = renderCpu / n;
  state.counters["simCpuMs"] = (stepCpu - renderCpu) / n;
  state.counters["renderPerSim"] = stepCpu > renderCpu ? renderCpu / (stepCpu - renderCpu) : 0.0;
  state.counters["visibilityMs"] = visibility / n;
  state.counters["buildMs"] = build / n;  // of renderCpuMs: culling and batching, the rest is GL
  // The program's own heap allocations per frame (operator new; the GL
  // driver's own mallocs are not counted).
  state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
  if (std::getenv("CITY_DRAW_DUMP")) DumpBatches(render);
  // CITY_DRAW_SHOTS=folder: the last frame of each view as a PNG there.
  if (const char* shots = std::getenv("CITY_DRAW_SHOTS"))
    render.SaveScreenshot((std::filesystem::path(shots) / (std::string(ViewName(view, shadows)) + ".png")).string());
  render.AttachWindow(nullptr);
  engine.reset();
}

void BM_CityDrawHighShadows(benchmark::State& state) {
  CityDrawFrame(state, true);
}
void BM_CityDrawHighNoShadows(benchmark::State& state) {
  CityDrawFrame(state, false);
}
void BM_CityDrawDowntown(benchmark::State& state) {
  CityDrawFrame(state, true, View::Downtown);
}
void BM_CityDrawLongStreet(benchmark::State& state) {
  CityDrawFrame(state, true, View::LongStreet);
}
void BM_CityDrawMapOpen(benchmark::State& state) {
  CityDrawFrame(state, true, View::Map);
}
void BM_CityDrawDriving(benchmark::State& state) {
  CityDrawFrame(state, true, View::Driving);
}
BENCHMARK(BM_CityDrawHighShadows)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_CityDrawHighNoShadows)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_CityDrawDowntown)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_CityDrawLongStreet)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_CityDrawMapOpen)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_CityDrawDriving)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
