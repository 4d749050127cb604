#pragma once
// The view volume of a camera (or of the sun's shadow box) as six inward
// planes taken from a view-projection matrix with clip depth -1..1. Boxes
// are tested conservatively: a box that straddles a plane counts as inside.
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

#include <array>

namespace platform::render {

class Frustum {
 public:
  enum PlaneIndex { kLeft, kRight, kBottom, kTop, kNear, kFar };

  Frustum() = default;
  static Frustum FromMatrix(const Mat4& viewProjection);

  bool Intersects(const Bounds& b) const;
  // Like Intersects, with the far plane replaced by the plane `distance`
  // metres from `origin` along the unit vector `forward`.
  bool IntersectsWithin(const Bounds& b, const Vec3& origin, const Vec3& forward, float distance) const;
  bool Contains(const Vec3& p) const;
  const std::array<Vec4, 6>& planes() const { return planes_; }

 private:
  static bool Outside(const Vec4& plane, const Bounds& b);
  std::array<Vec4, 6> planes_{};  // xyz inward normal, w offset: dot(n, p) + w >= 0 inside
};

}  // namespace platform::render
