#pragma once
// Glue between engine systems that do not know each other, for a run with a
// window: pointer events from the input devices reach the UI widgets, and
// the UI's draw list reaches the renderer before it draws.
#include "platform/core/EngineSystem.h"

namespace platform::core {
class Engine;
struct DeviceState;
}  // namespace platform::core
namespace platform::render {
class Window;
}

namespace app {

// After the devices are polled (input: -1000) and before the UI dispatches
// its pointers (100): hands this frame's pointer events to the UI, flipping
// the input layer's bottom-left origin to the UI's top-left one.
class PointerFeed : public platform::core::EngineSystem {
 public:
  explicit PointerFeed(platform::core::Engine& engine) : engine_(engine) {}
  int priority() const override { return 0; }
  void BeginFrame(float unscaledDeltaTime) override;

 private:
  platform::core::Engine& engine_;
};

// Just before the renderer (1000) draws: the overlay is this frame's UI.
class OverlayFeed : public platform::core::EngineSystem {
 public:
  explicit OverlayFeed(platform::core::Engine& engine) : engine_(engine) {}
  int priority() const override { return 999; }
  void Draw() override;

 private:
  platform::core::Engine& engine_;
};

// The desktop's answer to the game's resolution requests: the window keeps
// its frame and takes the requested size (the game asks for full screen as a
// phone would), and the game's screen size follows the drawable at once.
// The window must outlive the route or the route must be cleared first.
void RouteResolutionToWindow(platform::core::DeviceState& device, platform::render::Window& window);

// For a run whose window size came from --width/--height: the game's
// resolution requests leave the window alone, and the first one is answered
// with a line saying the command line's size wins for this run. The game's
// screen size stays the drawable's (the request wrote its own size there).
// The window must outlive the route or the route must be cleared first.
void KeepWindowSize(platform::core::DeviceState& device, platform::render::Window& window, int width, int height);

}  // namespace app
