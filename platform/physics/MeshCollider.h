#pragma once
// A static triangle mesh (roads, ground, building shells) from vertex and
// index arrays in the object's local axes; `center` offsets it. It never
// carries a dynamic body: under a Rigidbody it follows its transform like a
// kinematic volume (and logs once if the body is not kinematic). Triangles
// with an index out of range are dropped with a log line.
#include "platform/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace platform::physics {

class MeshCollider : public Collider {
 public:
  void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  ShapeKind shapeKind() const override { return ShapeKind::Mesh; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace platform::physics
