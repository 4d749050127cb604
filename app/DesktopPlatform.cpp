// The desktop's side of PlatformHooks.h: files are on disk already, the
// window takes the requested resolution, and the loop runs right here.
#include "app/FrameBridges.h"
#include "app/PlatformHooks.h"

namespace app {

void ApplyPlatformDefaults(RunOptions&) {}

void ConnectPlatform(platform::core::Engine&) {}

void RouteResolution(platform::core::DeviceState& device, platform::render::Window& window) {
  RouteResolutionToWindow(device, window);
}

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

}  // namespace app
