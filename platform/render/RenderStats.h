#pragma once
// Counters of the last drawn frame (benchmarks and the frame-rate display).
namespace platform::render {

struct RenderStats {
  int cameras = 0;
  int visibleRenderers = 0;  // seen by at least one camera
  int batches = 0;           // instanced batches over all cameras
  int drawCalls = 0;         // issued to the GPU (0 headless), every pass below included
  int shadowDrawCalls = 0;   // of which the sun's shadow pass
  int overlayDrawCalls = 0;  // of which the UI drawn over the view
  int triangles = 0;         // submitted to the GPU, shadow pass included
  // Of the instanced draws, those whose instances were sent to the GPU; the
  // others drew what their buffer held from the frame before.
  int instanceUploads = 0;
  int particles = 0;
  float visibilityMilliseconds = 0.0f;  // CPU: visibility reports
  float buildMilliseconds = 0.0f;       // CPU: culling and batching of the draw lists
  float drawMilliseconds = 0.0f;        // CPU: issuing GL commands and presenting
  // CPU time the drawing thread itself spent on the build and the GL
  // submission (its own clock, so waiting for the GPU does not count).
  float threadCpuMilliseconds = 0.0f;
};

}  // namespace platform::render
