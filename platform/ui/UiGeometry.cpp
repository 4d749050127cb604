/*
 * Collects indexed triangles in segments, each an unbroken range of indices drawn with one image.
 * Use picks the image and later triangles extend the last segment, so it has to be called before
 * the triangles it is meant for.
 */
#include "platform/ui/UiGeometry.h"

#include <cmath>

namespace platform::ui {

void UiGeometry::Use(const core::ImagePtr& image) {
  if (!segments.empty() && segments.back().image == image) return;
  // A segment that has no triangles yet is given the new image instead of being left behind empty.
  if (!segments.empty() && segments.back().indexCount == 0) {
    segments.back().image = image;
    return;
  }
  UiSegment s;
  s.image = image;
  s.firstIndex = static_cast<uint32_t>(indices.size());
  segments.push_back(s);
}

uint32_t UiGeometry::AddVertex(const Vec2& p, const Vec2& uv, const Color& c) {
  vertices.push_back({p, uv, c});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void UiGeometry::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  if (segments.empty()) Use(nullptr);
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
  segments.back().indexCount += 3;
}

void UiGeometry::AddQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], const Color& c) {
  uint32_t i0 = AddVertex(p[0], uv[0], c);
  uint32_t i1 = AddVertex(p[1], uv[1], c);
  uint32_t i2 = AddVertex(p[2], uv[2], c);
  uint32_t i3 = AddVertex(p[3], uv[3], c);
  AddTriangle(i0, i1, i2);
  AddTriangle(i0, i2, i3);
}

void UiGeometry::AddRect(const Vec2& min, const Vec2& max, const Vec2& uvTopLeft, const Vec2& uvBottomRight,
                         const Color& c) {
  // A rectangle without width or height, or with its corners swapped, adds nothing.
  if (max.x <= min.x || max.y <= min.y) return;
  Vec2 p[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
  // Image rows run downwards while y runs upwards, so the bottom corners take the v of
  // uvBottomRight.
  Vec2 uv[4] = {{uvTopLeft.x, uvBottomRight.y}, uvTopLeft, {uvBottomRight.x, uvTopLeft.y}, uvBottomRight};
  AddQuad(p, uv, c);
}

void UiGeometry::Append(const UiGeometry& other) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (const auto& seg : other.segments) {
    if (seg.indexCount == 0) continue;
    Use(seg.image);
    // Indices are shifted past the vertices already here: with ten of them present, index 2 of the
    // other geometry becomes 12.
    for (uint32_t i = 0; i < seg.indexCount; ++i) indices.push_back(base + other.indices[seg.firstIndex + i]);
    segments.back().indexCount += seg.indexCount;
  }
}

float UiGeometry::Area() const {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
         c = vertices[indices[i + 2]].position;
    // Half the absolute cross product of two edges, so the winding does not matter; overlapping
    // triangles are each counted in full.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace platform::ui
