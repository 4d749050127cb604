#pragma once
// Marks static geometry of its object for the navigation bake: triangles in
// the object's local space (moved into the world by the object's transform
// at bake time), tagged with an area number. A surface with area
// NavArea::kNotWalkable is an obstacle: it is rasterised as solid and carves
// the walkable surfaces below and around it (buildings, walls, kiosks).
//
// Hooks: OnEnable makes sure the scene's NavMeshSystem exists, so the bake
// runs when the scene has loaded. Only surfaces that are enabled on active
// objects at bake time count; changing one later needs NavMeshSystem::Bake().
//
// Walkable triangles may face up or down (either winding); a triangle is
// walkable when it is no steeper than the bake's slope limit.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavArea.h"

#include <string>
#include <vector>

namespace platform::navigation {

class NavSurface : public core::Component {
 public:
  int area = NavArea::kWalkable;
  std::vector<Vec3> vertices;  // local space
  std::vector<int> indices;    // three per triangle

  // Replaces the triangles by the 12 triangles of a box (local centre and
  // full size). A walkable box is walked on its top face.
  void SetBox(const Vec3& center, const Vec3& size);
  void SetTriangles(std::vector<Vec3> localVertices, std::vector<int> triangleIndices);
  bool walkable() const { return area != NavArea::kNotWalkable; }
  // Empty when the surface can be baked; otherwise why not (for the log line).
  std::string Validate() const;

  void OnEnable() override;

  static void Describe(core::TypeBuilder<NavSurface>& t);
};

}  // namespace platform::navigation
