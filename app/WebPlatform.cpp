// The browser's side of PlatformHooks.h. The page (web/) mounts a persistent
// IndexedDB folder before the program starts and offers Module.persistData,
// which copies that folder back to IndexedDB; every write of the game's data
// calls it. Frames come from the browser's animation frames. When the
// browser takes the WebGL context away (a tab in the background on a phone,
// a GPU reset) the game keeps running without drawing; when it gives it back,
// the renderer is made again from what the game keeps on the CPU side.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <utility>

#include "app/GameApp.h"
#include "app/PlatformHooks.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace app {

namespace {

// Mounted by web/citygame-pre.js; the same path as CITYGAME_DATA_DIR there.
constexpr const char* kDataDir = "/citygame";

std::function<bool()> gFrame;
std::function<int()> gFinish;

platform::core::Engine* gEngine = nullptr;

// What the frames cost since the last report, for the page's size and speed
// report (scripts/web-report): CPU time of the whole frame (events, engine
// step, GL commands), of its drawing (the renderer's visibility, culling and
// batching, and GL submission), the game time stepped and the physics steps.
struct FrameTotals {
  int frames = 0;
  double frameMillis = 0;
  double drawMillis = 0;
  double gameSeconds = 0;
  double physicsSteps = 0;
};
FrameTotals gTotals;

// Set by the canvas's context events, acted on at the start of the next frame.
bool gContextLost = false;
bool gContextRestored = false;

EM_BOOL OnContextLost(int, const void*, void*) {
  gContextLost = true;
  gContextRestored = false;
  return EM_TRUE;  // the page wants the context back (the event's default is to give it up)
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  gContextRestored = true;
  return EM_TRUE;
}

void FollowContextEvents() {
  auto* render = gEngine ? gEngine->FindSystem<platform::render::RenderSystem>() : nullptr;
  if (!render) return;
  if (gContextLost) {
    gContextLost = false;
    render->GraphicsLost();
  }
  if (gContextRestored) {
    gContextRestored = false;
    // A restored WebGL context has none of its extensions switched on.
    // clang-format off
    EM_ASM({
      if (typeof GL !== 'undefined' && GL.currentContext && GL.initExtensions) {
        GL.currentContext.initExtensionsDone = false;
        GL.initExtensions(GL.currentContext);
      }
    });
    // clang-format on
    render->GraphicsRestored();
  }
}

void AnimationFrame() {
  FollowContextEvents();
  const double start = emscripten_get_now();
  const double fixedBefore = gEngine ? gEngine->time().fixedTime : 0.0;
  const double timeBefore = gEngine ? gEngine->time().unscaledTime : 0.0;
  const bool more = gFrame();
  gTotals.frameMillis += emscripten_get_now() - start;
  ++gTotals.frames;
  if (gEngine) {
    const auto& time = gEngine->time();
    gTotals.gameSeconds += time.unscaledTime - timeBefore;
    if (time.fixedDeltaTime > 0) gTotals.physicsSteps += (time.fixedTime - fixedBefore) / time.fixedDeltaTime;
    if (const auto* render = gEngine->FindSystem<platform::render::RenderSystem>()) {
      const auto& stats = render->stats();
      gTotals.drawMillis += stats.visibilityMilliseconds + stats.buildMilliseconds + stats.drawMilliseconds;
    }
  }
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
  gEngine = &engine;
  engine.device().tiltSensor = false;  // SDL's browser back end has no motion sensor
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
  engine.device().onDataWritten = [] {
    // clang-format off
    EM_ASM({ if (Module.persistData) Module.persistData(); });
    // clang-format on
  };
}

void RouteResolution(platform::core::DeviceState& device, platform::render::Window& window) {
  // The canvas follows the page and its pixel ratio; a request changes nothing
  // here, and the game keeps reading the size the page gives it: the size the
  // request wrote is put back at once, or the rest of the frame would lay out
  // and read touches for a screen that does not exist.
  device.onResolutionRequest = [&device, &window](int width, int height, bool) {
    platform::core::Log::Line("Resolution " + std::to_string(width) + "x" + std::to_string(height) +
                              " asked for: the page decides the canvas size");
    const auto size = window.drawableSize();
    if (size.width > 0 && size.height > 0) {
      device.screenWidth = size.width;
      device.screenHeight = size.height;
    }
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
// The frames since the last call, as "frames N frame-ms F draw-ms D
// game-s G physics-steps P" (means per frame for F and D, sums for G and P),
// then starts counting again; "frames 0" before any frame.
EMSCRIPTEN_KEEPALIVE const char* citygame_frame_report() {
  static char text[160];
  const auto& t = app::gTotals;
  const double n = t.frames > 0 ? t.frames : 1;
  std::snprintf(text, sizeof text, "frames %d frame-ms %.3f draw-ms %.3f game-s %.3f physics-steps %.0f", t.frames,
                t.frameMillis / n, t.drawMillis / n, t.gameSeconds, t.physicsSteps);
  app::gTotals = {};
  return text;
}
}
