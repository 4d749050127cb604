#pragma once
// What the UI hands to the renderer each frame: screen-space triangles in
// pixels (origin top left, y down), grouped into commands by image and clip
// rectangle, in painting order. The renderer draws it over the 3D view.
#include "platform/core/Image.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace platform::ui {

struct DrawVertex {
  Vec2 position;  // pixels
  Vec2 uv;
  uint32_t rgba;  // 0xAABBGGRR (little-endian RGBA bytes)
};

struct ClipRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels; width 0: no clip
};

struct DrawCommand {
  core::ImagePtr image;  // null: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  ClipRect clip;
};

struct DrawList {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

inline uint32_t PackRgba(float r, float g, float b, float a) {
  auto c = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
  return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

}  // namespace platform::ui
