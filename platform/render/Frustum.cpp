/*
 * Extracts six planes from a view-projection matrix and tests boxes and points against them,
 * stopping at the first plane that rules one out.
 */
#include "platform/render/Frustum.h"

namespace platform::render {

Frustum Frustum::FromMatrix(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Frustum f;
  f.planes_[kLeft] = row(3) + row(0);
  f.planes_[kRight] = row(3) - row(0);
  f.planes_[kBottom] = row(3) + row(1);
  f.planes_[kTop] = row(3) - row(1);
  f.planes_[kNear] = row(3) + row(2);
  f.planes_[kFar] = row(3) - row(2);
  for (Vec4& p : f.planes_) {
    float len = glm::length(Vec3(p));
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::Outside(const Vec4& plane, const Bounds& b) {
  Vec3 n(plane);
  // The box's reach along the normal: it is outside only when even its innermost corner lies
  // behind the plane.
  float r = glm::dot(glm::abs(n), b.extents);
  return glm::dot(n, b.center) + plane.w + r < 0.0f;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Vec4& p : planes_)
    if (Outside(p, b)) return false;
  return true;
}

bool Frustum::IntersectsWithin(const Bounds& b, const Vec3& origin, const Vec3& forward, float distance) const {
  // Stops before kFar, which must therefore stay last in PlaneIndex.
  for (int i = 0; i < kFar; ++i)
    if (Outside(planes_[i], b)) return false;
  // Looking along +z from the origin with distance 50, this plane gives 50 - z, negative past 50.
  Vec4 far(-forward, glm::dot(forward, origin) + distance);
  return !Outside(far, b);
}

bool Frustum::Contains(const Vec3& p) const {
  for (const Vec4& plane : planes_)
    if (glm::dot(Vec3(plane), p) + plane.w < 0.0f) return false;
  return true;
}

}  // namespace platform::render
