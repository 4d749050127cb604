// What drawing a city costs per frame: 5,000 boxes and 300 figures of ten
// parts each. The CPU part (visibility reports, culling and batching) runs
// headless; the GL part runs when a display can be opened.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

#include <cmath>
#include <filesystem>

using namespace platform;
using namespace platform::render;

namespace {

// The pointers are borrowed: City frees nothing, and it is usable only while the engine that holds
// the objects lives. Both benchmarks declare it after their engine, so it goes away first.
struct City {
  std::vector<core::Transform*> people;
  Camera* camera = nullptr;
};

City BuildCity() {
  City city;
  MeshPtr box = MeshBuilder::Box();
  MeshPtr tall = MeshBuilder::Box(Vec3(1, 3, 1));
  std::vector<MaterialPtr> walls;
  // Eight greys that differ in red alone, from 0.40 to 0.89.
  for (int i = 0; i < 8; ++i) walls.push_back(Material::Make("Wall", Vec4(0.4f + i * 0.07f, 0.5f, 0.6f, 1)));
  for (int i = 0; i < 5000; ++i) {
    core::GameObject& o = core::GameObject::Create("Block");
    // Every third block goes on layer 14, which gets a shorter cull distance on the camera below;
    // the other blocks are limited by the far plane.
    o.SetLayer(i % 3 == 0 ? 14 : 0);
    // A grid of 100 columns and 50 rows, 6 apart. Block 250 is column 50, row 2, so it stands at x
    // = 0, z = -138.
    o.transform().SetPosition(Vec3((i % 100) * 6.0f - 300.0f, 0, (i / 100) * 6.0f - 150.0f));
    o.transform().SetLocalScale(Vec3(3.0f, 1.0f + (i % 7), 3.0f));
    // Mesh and wall are both picked from i, and 8 is even, so a wall always comes with the same
    // mesh: walls 0, 2, 4 and 6 with tall, the others with box. That gives 8 mesh and material
    // pairs, not 16, which matters when reading the batch counters.
    o.AddComponent<MeshRenderer>(i % 2 ? box : tall, walls[i % walls.size()]);
  }
  struct Part {
    HumanoidPart part;
    Vec3 at;
  };
  // The order counts: the head must stay at index 1, because the clothing step below skips that
  // index. Limbs come in pairs with mirrored x.
  const Part parts[] = {{HumanoidPart::Torso, {0, 0.92f, 0}},         {HumanoidPart::Head, {0, 1.53f, 0}},
                        {HumanoidPart::UpperArm, {-0.26f, 1.48f, 0}}, {HumanoidPart::UpperArm, {0.26f, 1.48f, 0}},
                        {HumanoidPart::LowerArm, {-0.26f, 1.16f, 0}}, {HumanoidPart::LowerArm, {0.26f, 1.16f, 0}},
                        {HumanoidPart::UpperLeg, {-0.1f, 0.92f, 0}},  {HumanoidPart::UpperLeg, {0.1f, 0.92f, 0}},
                        {HumanoidPart::LowerLeg, {-0.1f, 0.47f, 0}},  {HumanoidPart::LowerLeg, {0.1f, 0.47f, 0}}};
  std::vector<MeshPtr> meshes;
  // Runs parallel to parts, so meshes[k] belongs at parts[k].at.
  for (const Part& p : parts) meshes.push_back(MeshBuilder::Humanoid(p.part));
  MaterialPtr skin = Material::Make("Skin", Vec4(0.9f, 0.7f, 0.6f, 1));
  std::vector<core::ImagePtr> suits;
  for (int i = 0; i < 4; ++i) suits.push_back(core::Image::Make("Suit", 8, 8));
  for (int i = 0; i < 300; ++i) {
    core::GameObject& root = core::GameObject::Create("Person");
    // Rows of 20 people, 3 apart. The last one, i = 299, is column 19, row 14, at x = 27, z = 45.
    root.transform().SetPosition(Vec3((i % 20) * 3.0f - 30.0f, 0, (i / 20) * 3.0f + 3.0f));
    for (size_t k = 0; k < std::size(parts); ++k) {
      core::GameObject& part = core::GameObject::Create("Part", &root.transform());
      // Parts are placed relative to the root, so moving the root in MovePeople carries all ten
      // along.
      part.transform().SetLocalPosition(parts[k].at);
      auto& r = part.AddComponent<MeshRenderer>(meshes[k], skin);
      // The suit is chosen by person and not by part, so the nine clothed parts of a figure match:
      // person 5 wears suits[1]. The head keeps the plain skin.
      if (k != 1) r.material().SetTexture(kMainTex, suits[i % suits.size()]);  // clothing instances
    }
    city.people.push_back(&root.transform());
  }
  core::GameObject& sun = core::GameObject::Create("Sun");
  sun.transform().SetEulerAngles(Vec3(50, 30, 0));
  sun.AddComponent<Light>().shadows = LightShadows::Hard;
  core::GameObject& cam = core::GameObject::Create("Camera");
  cam.SetTag(kMainCameraTag);
  cam.transform().SetPosition(Vec3(0, 2, -20));
  city.camera = &cam.AddComponent<Camera>();
  city.camera->farClipPlane = 400.0f;
  // Less than half the far plane, so a block on layer 14 can drop out at a distance where its
  // neighbours are still drawn.
  city.camera->layerCullDistances[14] = 150.0f;
  return city;
}

// The sign flips with the parity of frame + i, so neighbours step in opposite directions and each
// person steps back on the next frame. Person 0 moves -0.02, then +0.02; the crowd is moved every
// frame yet never drifts from its layout, however long the run.
void MovePeople(City& city, int frame) {
  for (size_t i = 0; i < city.people.size(); ++i)
    city.people[i]->SetPosition(city.people[i]->position() + Vec3(0, 0, ((frame + i) % 2 ? 0.02f : -0.02f)));
  // One degree per frame, a full turn in 360 frames. The GL benchmark with its 30 iterations sees
  // only the first 30 headings.
  city.camera->transform().SetEulerAngles(Vec3(5, static_cast<float>(frame % 360), 0));
}

// Only builds the path and creates nothing. It throws if the system has no usable temporary
// directory.
std::string BenchDir() {
  return (std::filesystem::temp_directory_path() / "citygame-bench-render").string();
}

// The library may call this several times while it looks for an iteration count. Each call builds
// a new engine and city, outside the timed loop.
void BM_RenderCpuCity(benchmark::State& state) {
  core::Log::SetStderr(false);
  core::Engine engine(core::EngineOptions{1, BenchDir(), true});
  City city = BuildCity();
  auto& sys = engine.System<RenderSystem>();
  RenderQueue queue;
  int frame = 0;
  for (auto _ : state) {
    MovePeople(city, frame++);
    // Must follow MovePeople and precede BuildQueue, so that the queue is built from reports on
    // this frame's positions.
    engine.Step(1.0f / 60.0f);  // visibility reports
    sys.BuildQueue(*city.camera, queue);
    benchmark::DoNotOptimize(queue.opaque.data());
  }
  // Read after the loop, so these counters describe the last frame only. The heading at that
  // moment depends on the iteration count: after 100 frames the camera stands at 99 degrees.
  state.counters["batches"] = static_cast<double>(queue.opaque.size() + queue.transparent.size());
  state.counters["shadowBatches"] = static_cast<double>(queue.shadowCasters.size());
  state.counters["instances"] = queue.instanceCount();
  state.counters["visible"] = sys.stats().visibleRenderers;
  state.counters["visibilityMs"] = sys.stats().visibilityMilliseconds;
}
BENCHMARK(BM_RenderCpuCity)->Unit(benchmark::kMillisecond);

// The visibility pass alone (a frame of an engine with nothing else) over N
// renderers laid out as a town around a turning camera: scenery that stands
// still, and one renderer in ten on one of N/100 parents moved every frame
// (cars and people). Reports items/s: renderers tested per second.
void BM_VisibilityPass(benchmark::State& state) {
  core::Log::SetStderr(false);
  core::Engine engine(core::EngineOptions{1, BenchDir(), true});
  const int count = static_cast<int>(state.range(0));
  MeshPtr box = MeshBuilder::Box();
  MaterialPtr wall = Material::Make("Wall");
  std::vector<core::Transform*> movers;
  // 2000 renderers give 20 movers, 32000 give 320; below 100 there are none, which the parent
  // choice further down allows for.
  for (int i = 0; i < count / 100; ++i) {
    core::GameObject& root = core::GameObject::Create("Mover");
    root.transform().SetPosition(Vec3((i % 20) * 9.0f - 90.0f, 0, (i / 20) * 9.0f - 90.0f));
    movers.push_back(&root.transform());
  }
  // Rounding down and adding one makes the square large enough for every index: 2000 gives 45, and
  // 45 * 45 = 2025.
  const int side = static_cast<int>(std::sqrt(static_cast<float>(count))) + 1;
  for (int i = 0; i < count; ++i) {
    // Hands the attached renderers round the movers in turn: with 20 movers, i = 210 goes to
    // movers[1]. The empty check also keeps the modulo from dividing by zero.
    core::Transform* parent =
        i % 10 == 0 && !movers.empty() ? movers[static_cast<size_t>(i / 10) % movers.size()] : nullptr;
    core::GameObject& o = core::GameObject::Create("Block", parent);
    o.SetLayer(i % 3 == 0 ? 14 : 0);
    if (parent)
      o.transform().SetLocalPosition(Vec3(static_cast<float>(i % 5), 0.5f, static_cast<float>(i % 3)));
    else
      o.transform().SetPosition(Vec3((i % side) * 4.0f - side * 2.0f, 0, (i / side) * 4.0f - side * 2.0f));
    o.AddComponent<MeshRenderer>(box, wall);
  }
  core::GameObject& cam = core::GameObject::Create("Camera");
  cam.transform().SetPosition(Vec3(0, 2, 0));
  Camera& camera = cam.AddComponent<Camera>();
  camera.farClipPlane = 300.0f;
  camera.layerCullDistances[14] = 80.0f;
  auto& sys = engine.System<RenderSystem>();
  int frame = 0;
  for (auto _ : state) {
    // Alternating steps as in MovePeople, here along x, so the movers change every frame but stay
    // where they were laid out.
    for (size_t i = 0; i < movers.size(); ++i)
      movers[i]->SetPosition(movers[i]->position() + Vec3(((frame + i) % 2 ? 0.05f : -0.05f), 0, 0));
    cam.transform().SetEulerAngles(Vec3(0, static_cast<float>(frame % 360), 0));
    ++frame;
    engine.Step(1.0f / 60.0f);
  }
  // Every renderer counts once per frame, seen or not: 500 frames of 2000 are 1,000,000 items.
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["visible"] = sys.stats().visibleRenderers;
}
// Each size is four times the last. If the cost grows in proportion, items per second stays level
// across the three.
BENCHMARK(BM_VisibilityPass)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);

void BM_RenderGlCity(benchmark::State& state) {
  core::Log::SetStderr(false);
  core::Engine engine(core::EngineOptions{1, BenchDir(), true});
  WindowOptions options;
  // With vsync on, the loop could wait for the display and the time would show its refresh rate.
  options.vsync = false;
  auto window = Window::Create("bench", 1280, 720, options);
  // Leaves before the city is built, so a machine without a display reports a skipped benchmark
  // and not a false time.
  if (!window) {
    state.SkipWithError("no display");
    return;
  }
  auto& sys = engine.System<RenderSystem>();
  sys.AttachWindow(window.get());
  if (!sys.hasGraphics()) {
    state.SkipWithError("no GL 3.3");
    return;
  }
  City city = BuildCity();
  int frame = 0;
  // Summed over all frames and divided at the end, unlike the CPU benchmark's counters, which show
  // one frame.
  double drawCalls = 0, triangles = 0, buildMs = 0, drawMs = 0;
  for (auto _ : state) {
    MovePeople(city, frame++);
    engine.Step(1.0f / 60.0f);
    const RenderStats& s = sys.stats();
    drawCalls += s.drawCalls;
    triangles += s.triangles;
    buildMs += s.buildMilliseconds;
    drawMs += s.drawMilliseconds;
  }
  // The floor of 1 keeps the divisions below from dividing by zero.
  double n = std::max<double>(1.0, static_cast<double>(state.iterations()));
  state.counters["drawCalls"] = drawCalls / n;
  state.counters["triangles"] = triangles / n;
  state.counters["buildMs"] = buildMs / n;
  state.counters["glSubmitMs"] = drawMs / n;
  // The window is declared after the engine and so is destroyed before it. Detaching here keeps
  // the render system from holding a pointer to a dead window while the engine shuts down.
  sys.AttachWindow(nullptr);
}
BENCHMARK(BM_RenderGlCity)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
