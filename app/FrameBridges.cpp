/*
 * Passes data between input, UI, window and renderer, which do not call each other here.
 * PointerFeed hands over pointer events when a frame begins, and OverlayFeed hands over the UI's
 * draw list when it is drawn. The two resolution functions both assign device.onResolutionRequest,
 * so the one called last is in force.
 */
#include "app/FrameBridges.h"

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

namespace app {

using namespace platform;

void PointerFeed::BeginFrame(float) {
  auto* input = engine_.FindSystem<input::InputSystem>();
  if (!input) return;
  auto& ui = engine_.System<ui::UiSystem>();
  float height = static_cast<float>(engine_.device().screenHeight);
  for (const auto& e : input->state().pointerEvents) {
    int id = e.id == input::kMousePointerId ? ui::UiSystem::kMousePointer : e.id;
    // With a screen height of 1080, a pointer at y = 1000 reaches the UI at y = 80.
    Vec2 p(e.position.x, height - e.position.y);
    switch (e.kind) {
      case input::PointerKind::Pressed:
        ui.PointerDown(id, p);
        break;
      case input::PointerKind::Released:
        ui.PointerUp(id, p);
        break;
      case input::PointerKind::Moved:
        ui.PointerMove(id, p);
        break;
    }
  }
}

void RouteResolutionToWindow(core::DeviceState& device, render::Window& window) {
  device.onResolutionRequest = [&device, &window](int w, int h, bool) {
    window.SetSize(w, h, false);
    // Read back instead of trusting w and h, since the drawable may differ from the size asked
    // for. An empty drawable leaves the screen size as it was.
    auto size = window.drawableSize();
    if (size.width > 0 && size.height > 0) {
      device.screenWidth = size.width;
      device.screenHeight = size.height;
    }
  };
}

void KeepWindowSize(core::DeviceState& device, render::Window& window, int width, int height) {
  // `told` lives inside the callback, hence mutable: the line is logged on the first request only,
  // while the screen size is set again on later ones too.
  device.onResolutionRequest = [&device, &window, width, height, told = false](int w, int h, bool) mutable {
    auto size = window.drawableSize();
    if (size.width > 0 && size.height > 0) {
      device.screenWidth = size.width;
      device.screenHeight = size.height;
    }
    if (told) return;
    told = true;
    core::Log::Line("The stored resolution " + std::to_string(w) + "x" + std::to_string(h) +
                    " is not applied: --width/--height keep the window at " + std::to_string(width) + "x" +
                    std::to_string(height) + " for this run");
  };
}

void OverlayFeed::Draw() {
  auto* render = engine_.FindSystem<render::RenderSystem>();
  auto* ui = engine_.FindSystem<ui::UiSystem>();
  if (render && ui) render->SetOverlay(ui->drawList());
}

}  // namespace app
