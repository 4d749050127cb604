#pragma once
// Internal to the GL renderer: draws the UI's draw list over the frame in as
// few draws as its images allow. The commands are painted in their order,
// unrolled into plain triangles; one draw takes the commands of up to
// kImageSlots different images (bound to texture units 0..kImageSlots-1,
// each vertex naming its unit) and of any clip rectangles (each vertex
// carries its command's clip in frame pixels, tested per fragment as the
// scissor test would). A command whose indices leave the list is skipped.
#include "platform/core/Math.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlPrograms.h"
#include "platform/render/gl/GlResources.h"
#include "platform/ui/DrawList.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform::render::gl {

class GlOverlay {
 public:
  static constexpr int kImageSlots = 8;
  struct Counts {
    int drawCalls = 0;
    int triangles = 0;
  };

  void Init();
  void Destroy();
  // Draws `list` into the bound frame of `width` × `height` pixels with the
  // UI program (blending as the caller set it).
  Counts Draw(const ui::DrawList& list, int width, int height, const UiProgram& program, GlResources& resources);

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    uint32_t rgba;
    int32_t clip[4];  // x0, y0, x1, y1 in frame pixels, rows counted from the bottom
    int32_t slot;     // texture unit of the command's image
  };
  struct Run {
    size_t firstVertex = 0;
    std::array<size_t, kImageSlots> imageCommand{};  // the command whose image each unit holds
    int imageCount = 0;
  };
  // The unit of command `c`'s image in the last run, a new unit in it, or a
  // new run when that one is full.
  int SlotFor(const ui::DrawList& list, size_t c);

  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;  // kept frame to frame
  std::vector<Run> runs_;
};

}  // namespace platform::render::gl
