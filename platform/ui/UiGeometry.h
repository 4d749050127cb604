#pragma once
// Triangles a graphic produces in its own local units (y up, relative to
// the pivot), grouped by image. The UiSystem maps them to screen pixels and
// appends them to the draw list; tests read them directly.
#include "platform/core/Image.h"
#include "platform/ui/Color.h"

#include <cstdint>
#include <vector>

namespace platform::ui {

struct UiVertex {
  Vec2 position;
  Vec2 uv;  // (0, 0) is the image's first pixel row, left
  Color color;
};

struct UiSegment {
  core::ImagePtr image;  // null: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UiGeometry {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiSegment> segments;

  void Clear() {
    vertices.clear();
    indices.clear();
    segments.clear();
  }
  // Starts (or continues) the segment drawn with `image`.
  void Use(const core::ImagePtr& image);
  uint32_t AddVertex(const Vec2& p, const Vec2& uv, const Color& c);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Quad from corners in order bottom left, top left, top right, bottom right.
  void AddQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], const Color& c);
  // Axis-aligned quad; uv rectangle given as (u0, v0) top left, (u1, v1) bottom right.
  void AddRect(const Vec2& min, const Vec2& max, const Vec2& uvTopLeft, const Vec2& uvBottomRight, const Color& c);
  // Appends all of `other` (its segments continue or follow ours).
  void Append(const UiGeometry& other);
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Sum of triangle areas (local units squared).
  float Area() const;
};

}  // namespace platform::ui
