#pragma once
// The GL back end: turns RenderQueues and the UI draw list into GL calls on
// a window's context. The scene is drawn into an offscreen colour buffer,
// then shown, so the last frame can be saved at any time. Created by the
// RenderSystem when a window with GL is attached.
#include "platform/render/RenderQueue.h"

#include <memory>
#include <string>

namespace platform::ui {
struct DrawList;
}

namespace platform::render {

class Window;

class Renderer {
 public:
  // Null (with a log line) when the context lacks what the shaders need.
  static std::unique_ptr<Renderer> Create(Window& window);
  ~Renderer();

  // `samples` > 1: multisampled anti-aliasing (clamped to what GL offers).
  void BeginFrame(int width, int height, int samples = 0);
  void RenderCamera(const RenderQueue& queue);
  void RenderOverlay(const ui::DrawList& list);
  // Shows the frame on the window and swaps.
  void EndFrame();
  // Writes the last finished frame as PNG (rows top to bottom).
  bool SaveScreenshot(const std::string& path);
  int drawCalls() const;
  int triangles() const;
  int shadowDrawCalls() const;   // of drawCalls(): the shadow pass
  int overlayDrawCalls() const;  // of drawCalls(): the UI
  int instanceUploads() const;   // instanced draws whose instances were sent (not unchanged)

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
