#pragma once
// Conversions between the engine's math types and Bullet's, and the small
// vector helpers the physics world uses (platform code only; includes
// Bullet).
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace platform::physics::internal {

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform PoseOf(const core::Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Shortest rotation taking unit vector `from` onto unit vector `to`.
inline Quat RotationBetween(const Vec3& from, const Vec3& to) {
  float c = glm::dot(from, to);
  if (c > 0.99999f) return Quat(1, 0, 0, 0);
  if (c < -0.99999f) {
    Vec3 axis = glm::cross(Vec3(1, 0, 0), from);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(Vec3(0, 0, 1), from);
    return glm::angleAxis(3.14159265f, glm::normalize(axis));
  }
  return glm::normalize(glm::angleAxis(std::acos(c), glm::normalize(glm::cross(from, to))));
}
inline bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace platform::physics::internal
