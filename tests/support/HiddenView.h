#pragma once
// Opens a hidden window (no vsync) and has the engine's renderer draw into it,
// for tests that look at real frames. Returns an empty text when it worked,
// else why not (no display, no GL context): the caller skips then.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace testing_support {

inline std::string OpenHiddenView(platform::core::Engine& engine, const char* title, int width, int height,
                                  std::unique_ptr<platform::render::Window>& window,
                                  platform::render::RenderSystem*& system, bool gles = false) {
  platform::render::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.gles = gles;
  window = platform::render::Window::Create(title, width, height, options);
  if (!window) return gles ? "no GLES 3.0 context" : "no display";
  system = &engine.System<platform::render::RenderSystem>();
  system->AttachWindow(window.get());
  if (!system->hasGraphics()) return gles ? "no GLES 3.0" : "no GL 3.3";
  return {};
}

}  // namespace testing_support
