#pragma once
// An axis-aligned box in world or mesh space (centre and half extents), the
// shape that visibility and culling test against camera view volumes.
#include "platform/core/Math.h"

namespace platform::render {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size on each axis

  static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }

  void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
  bool Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& b) const {
    Vec3 d = glm::abs(b.center - center);
    Vec3 e = extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  // The box that holds this box after the affine transform `m`.
  Bounds Transformed(const Mat4& m) const {
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e(0.0f);
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vec3(m[axis])) * extents[axis];
    return {c, e};
  }
  // Squared distance from `p` to the nearest point of the box (0 inside).
  float SqrDistance(const Vec3& p) const {
    Vec3 d = glm::max(glm::abs(p - center) - extents, Vec3(0.0f));
    return glm::dot(d, d);
  }
};

}  // namespace platform::render
