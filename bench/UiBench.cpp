// Cost of the UI's per-frame pass (layout, looks, draw list) for a HUD-sized
// canvas, with still text and with a label that changes every frame.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconFactory.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiSystem.h"

#include <string>

namespace {

using namespace platform;

// Builds the canvas the three benchmarks share: 40 rows, each a panel with an icon and a label as
// children. The engine is a member, so counter stays valid as long as the Hud does.
struct Hud {
  core::Engine engine;
  ui::Label* counter = nullptr;

  Hud() {
    core::Log::SetStderr(false);
    engine.device().screenWidth = 2400;
    engine.device().screenHeight = 1080;
    auto& canvas = engine.CreateObject("HUD");
    canvas.AddComponent<ui::Canvas>();
    auto panel = ui::Shapes::RoundedPanel(24);
    for (int i = 0; i < 40; ++i) {
      auto& o = engine.CreateObject("Row" + std::to_string(i), &canvas.transform());
      auto& rt = o.AddComponent<ui::RectTransform>();
      rt.anchorMin = rt.anchorMax = {static_cast<float>(i % 8) / 8.0f, static_cast<float>(i / 8) / 5.0f};
      rt.pivot = {0, 0};
      rt.sizeDelta = {220, 90};
      auto& img = o.AddComponent<ui::Image>();
      // All rows share one panel sprite. The border has to be asked for with the same radius, 24,
      // or the slices would not fit the corners.
      img.SetSliced(panel, ui::Shapes::RoundedPanelBorder(24));
      // Ten of the 40 rows are buttons, those in columns 0 and 4.
      if (i % 4 == 0) o.AddComponent<ui::Button>().targetGraphic = core::RefTo<ui::Graphic>(&img);
      auto& icon = engine.CreateObject("Icon", &o.transform());
      auto& irt = icon.AddComponent<ui::RectTransform>();
      irt.sizeDelta = {60, 60};
      icon.AddComponent<ui::Image>().sprite = ui::IconFactory::Get(static_cast<ui::Icon>(i % 13), 64);
      auto& text = engine.CreateObject("Text", &o.transform());
      auto& trt = text.AddComponent<ui::RectTransform>();
      // Anchors on opposite corners and no extra size: the label fills its row.
      trt.anchorMin = {0, 0};
      trt.anchorMax = {1, 1};
      trt.sizeDelta = {0, 0};
      auto& label = text.AddComponent<ui::Label>();
      // Even rows carry a colour tag and Chinese characters, odd rows plain text, so the pass
      // meets both kinds.
      label.SetText(i % 2 ? "Money 1250$" : "<color=#FFB428>通缉</color> 3/5");
      label.fontSize = 36;
      // Row 0's label is the one BM_UiRebuildChangingLabel rewrites.
      if (i == 0) counter = &label;
    }
  }
};

void BM_UiRebuildStill(benchmark::State& state) {
  Hud hud;
  auto& ui = hud.engine.System<ui::UiSystem>();
  // One pass before timing, so that first-time work is not counted as the cost of a still frame.
  ui.Rebuild();
  for (auto _ : state) {
    ui.Rebuild();
    benchmark::DoNotOptimize(ui.drawList().vertices.data());
  }
  state.counters["draw_commands"] = static_cast<double>(ui.drawList().commands.size());
  state.counters["vertices"] = static_cast<double>(ui.drawList().vertices.size());
}
BENCHMARK(BM_UiRebuildStill);

void BM_UiRebuildChangingLabel(benchmark::State& state) {
  Hud hud;
  auto& ui = hud.engine.System<ui::UiSystem>();
  int money = 0;
  for (auto _ : state) {
    // The modulo keeps the text between two and six characters: "99999$" is followed by "0$".
    // Making the string is part of the measured time.
    hud.counter->SetText(std::to_string(money++ % 100000) + "$");
    ui.Rebuild();
    benchmark::DoNotOptimize(ui.drawList().vertices.data());
  }
}
BENCHMARK(BM_UiRebuildChangingLabel);

void BM_UiPointerTap(benchmark::State& state) {
  Hud hud;
  auto& ui = hud.engine.System<ui::UiSystem>();
  for (auto _ : state) {
    // Down and up share one pointer id and one point, so each iteration is a whole tap and leaves
    // no press open for the next.
    ui.PointerDown(0, {100, 1000});
    ui.PointerUp(0, {100, 1000});
    ui.DispatchPointers();
  }
}
BENCHMARK(BM_UiPointerTap);

}  // namespace
