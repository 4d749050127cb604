// Bullet shapes for the collider kinds: convex shapes (box, sphere, capsule,
// the mover's capsule) scaled by the object's lossy scale, and static
// triangle meshes whose vertex data the entry owns.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics::internal {

namespace {
// Turns a collider's dimensions into a Bullet shape. ConvexShape hands back a new shape for the
// caller to own, or nullptr for other kinds, while BuildMeshShape stores its shape and the data
// behind it in the entry. Both work scale into the dimensions, apart from the mover, which ignores
// it. Radii and box half sizes are held at kMinSize or more, so that no convex shape collapses to
// nothing.
constexpr float kMinSize = 1e-3f;
}  // namespace

std::unique_ptr<btCollisionShape> ConvexShape(const Collider& c, const Vec3& scale) {
  switch (c.shapeKind()) {
    case ShapeKind::Box: {
      Vec3 half = glm::max(glm::abs(static_cast<const BoxCollider&>(c).size()) * scale * 0.5f, Vec3(kMinSize));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin shrinks with the box: a smallest half size of 0.05 gets 0.01, and from 0.2 up
      // it stays at 0.04.
      box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.2f));
      return box;
    }
    case ShapeKind::Sphere: {
      // A sphere cannot be stretched, so the largest scale counts.
      float r = std::fabs(static_cast<const SphereCollider&>(c).radius()) * std::max({scale.x, scale.y, scale.z});
      return std::make_unique<btSphereShape>(std::max(r, kMinSize));
    }
    case ShapeKind::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(c);
      int d = std::clamp(cap.direction(), 0, 2);
      float across = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
      float r = std::max(std::fabs(cap.radius()) * across, kMinSize);
      // The height includes both caps, while Bullet wants the straight part: radius 0.5 and height
      // 2 leave 1. Scaled by 2 across, the radius is 1 and nothing is left, which makes a sphere.
      float cyl = std::max(std::fabs(cap.height()) * scale[d] - 2.0f * r, 0.0f);
      if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ShapeKind::Mover: {
      auto& m = static_cast<const CharacterMover&>(c);
      float r = std::max(m.radius(), kMinSize);
      return std::make_unique<btCapsuleShape>(r, std::max(m.height() - 2.0f * r, 0.0f));
    }
    default:
      return nullptr;
  }
}

bool BuildMeshShape(BodyEntry& e, const MeshCollider& mesh) {
  const Vec3 scale = mesh.transform().lossyScale();
  std::vector<btVector3> verts;
  std::vector<int> idx;
  verts.reserve(mesh.vertices().size());
  for (const Vec3& v : mesh.vertices()) verts.push_back(ToBt(v * scale));
  int dropped = 0;
  // Seven indices give two triangles; the odd one is passed over.
  for (size_t i = 0; i + 2 < mesh.indices().size(); i += 3) {
    uint32_t a = mesh.indices()[i], b = mesh.indices()[i + 1], d = mesh.indices()[i + 2];
    if (a >= verts.size() || b >= verts.size() || d >= verts.size()) {
      ++dropped;
      continue;
    }
    idx.insert(idx.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
  }
  if (dropped > 0 || mesh.indices().size() % 3 != 0)
    core::Log::Line("MeshCollider on " + mesh.gameObject().name() + ": dropped " + std::to_string(dropped) +
                    " triangles with bad indices");
  if (idx.empty()) {
    core::Log::Line("MeshCollider on " + mesh.gameObject().name() + " has no triangles; it is left out");
    return false;
  }
  // Bullet's vertex array points into these buffers and the mesh shape points to the array, so the
  // entry keeps all of them while the shape lives. Moving a vector keeps its buffer in place.
  e.meshVertices.push_back(std::move(verts));
  e.meshIndices.push_back(std::move(idx));
  auto& V = e.meshVertices.back();
  auto& I = e.meshIndices.back();
  auto array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(I.size() / 3), I.data(), static_cast<int>(3 * sizeof(int)), static_cast<int>(V.size()),
      reinterpret_cast<btScalar*>(V.data()), static_cast<int>(sizeof(btVector3)));
  e.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(array.get(), true));
  e.meshes.push_back(std::move(array));
  return true;
}

}  // namespace platform::physics::internal
