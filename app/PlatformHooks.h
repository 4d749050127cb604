#pragma once
// What differs between the desktop and the browser around one run, in one
// place: DesktopPlatform.cpp and WebPlatform.cpp each define these, and the
// build picks one. The game itself never asks which platform it is on.
#include <functional>

namespace platform::core {
class Engine;
struct DeviceState;
}  // namespace platform::core
namespace platform::render {
class Window;
}

namespace app {

struct RunOptions;

// Fills the defaults the platform decides (the browser keeps its data in
// the persistent folder the page mounts).
void ApplyPlatformDefaults(RunOptions& options);
// Connects a new engine to the platform (the browser persists the data
// folder after every write).
void ConnectPlatform(platform::core::Engine& engine);
// Answers the game's resolution requests for this window.
void RouteResolution(platform::core::DeviceState& device, platform::render::Window& window);
// Runs `frame` until it returns false, then `finish`. The desktop loops here
// and returns finish()'s code. The browser calls `frame` once per animation
// frame and does not return: the page keeps the program (and the caller's
// stack) alive, and finish() runs when a frame returns false.
int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace app
