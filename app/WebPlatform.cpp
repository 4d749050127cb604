// The browser's side of PlatformHooks.h. The page (web/) mounts a persistent
// IndexedDB folder before the program starts and offers Module.persistData,
// which copies that folder back to IndexedDB; every write of the game's data
// calls it. Frames come from the browser's animation frames.
#include <emscripten.h>

#include <utility>

#include "app/GameApp.h"
#include "app/PlatformHooks.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace app {

namespace {

// Mounted by web/citygame-pre.js; the same path as CITYGAME_DATA_DIR there.
constexpr const char* kDataDir = "/citygame";

std::function<bool()> gFrame;
std::function<int()> gFinish;

// CPU time of the frames (events, engine step, GL commands), for the page's
// size and speed report: the mean over the frames since the last reset.
double gFrameMillis = 0;
int gFrames = 0;

void AnimationFrame() {
  const double start = emscripten_get_now();
  const bool more = gFrame();
  gFrameMillis += emscripten_get_now() - start;
  ++gFrames;
  if (more) return;
  emscripten_cancel_main_loop();
  int code = gFinish();
  // clang-format off
  EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, code);
  // clang-format on
}

}  // namespace

void ApplyPlatformDefaults(RunOptions& options) {
  if (options.dataDir.empty()) options.dataDir = kDataDir;
}

void ConnectPlatform(platform::core::Engine& engine) {
  engine.device().onDataWritten = [] {
    // clang-format off
    EM_ASM({ if (Module.persistData) Module.persistData(); });
    // clang-format on
  };
}

void RouteResolution(platform::core::DeviceState& device, platform::render::Window&) {
  // The canvas follows the page and its pixel ratio; a request changes nothing
  // here, and the game keeps reading the size the page gives it.
  device.onResolutionRequest = [](int width, int height, bool) {
    platform::core::Log::Line("Resolution " + std::to_string(width) + "x" + std::to_string(height) +
                              " asked for: the page decides the canvas size");
  };
}

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  gFrame = std::move(frame);
  gFinish = std::move(finish);
  emscripten_set_main_loop(AnimationFrame, 0, 1);  // does not return
  return 0;
}

}  // namespace app

extern "C" {
// The mean CPU time of a frame in milliseconds since the last call, then
// starts counting again; -1 before any frame.
EMSCRIPTEN_KEEPALIVE double citygame_frame_cpu_ms() {
  const double mean = app::gFrames > 0 ? app::gFrameMillis / app::gFrames : -1.0;
  app::gFrameMillis = 0;
  app::gFrames = 0;
  return mean;
}
}
