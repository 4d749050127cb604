/*
 * Fills a surface's triangle list, either from a box or from arrays handed over by the caller, and
 * checks it before a bake. The setters store what they get untested, so Validate is the step that
 * finds bad areas, indices or coordinates.
 */
#include "platform/navigation/NavSurface.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshSystem.h"

namespace platform::navigation {

void NavSurface::Describe(core::TypeBuilder<NavSurface>& t) {
  t.Name("NavSurface");
}

void NavSurface::OnEnable() {
  core::Engine::Current().System<NavMeshSystem>();
}

void NavSurface::SetBox(const Vec3& center, const Vec3& size) {
  const Vec3 h = size * 0.5f;
  vertices.clear();
  for (int i = 0; i < 8; ++i) {
    // Bits of i choose the signs: i = 6 (binary 110) gives -x, +y, +z, so the four corners with
    // bit 2 set (2, 3, 6, 7) form the top.
    vertices.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  }
  // Corner bits: 1 = +x, 2 = +y, 4 = +z. Two triangles per face, outward facing.
  indices = {
      2, 6, 7, 2, 7, 3,  // top (+y)
      0, 1, 5, 0, 5, 4,  // bottom (-y)
      0, 4, 6, 0, 6, 2,  // -x
      1, 3, 7, 1, 7, 5,  // +x
      0, 2, 3, 0, 3, 1,  // -z
      4, 5, 7, 4, 7, 6,  // +z
  };
}

void NavSurface::SetTriangles(std::vector<Vec3> localVertices, std::vector<int> triangleIndices) {
  vertices = std::move(localVertices);
  indices = std::move(triangleIndices);
}

std::string NavSurface::Validate() const {
  if (!NavArea::IsValid(area)) return "area " + std::to_string(area) + " is outside -1..15";
  // A surface with no triangles passes, since 0 is a multiple of 3 and both loops below are
  // skipped.
  if (indices.size() % 3 != 0) return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
  for (const Vec3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "a vertex is not finite";
  for (int i : indices)
    if (i < 0 || i >= static_cast<int>(vertices.size()))
      return "index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) + " vertices";
  return {};
}

}  // namespace platform::navigation
