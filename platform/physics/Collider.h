#pragma once
// Base of every collision volume. A collider takes part in the world while
// it is enabled and its object is active (OnEnable / OnDisable). Its
// attached body is the nearest enabled Rigidbody on its own object or above
// it; several colliders under one body form that body's compound shape.
// A collider without a body is static; if its transform is moved later it
// becomes a moving (kinematic) volume from then on. A trigger collider
// never pushes anything and reports enter / exit instead (see README.md).
// Shape values (centre, sizes) are in the object's local axes and are scaled
// by the object's lossy scale.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace platform::physics {

class Rigidbody;
namespace internal {
struct ColliderSlot;
class WorldImpl;
}  // namespace internal

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Plane, Mover };

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half sizes
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y && p.z >= center.z - extents.z && p.z <= center.z + extents.z;
  }
};

class Collider : public core::Component {
 public:
  ~Collider() override;

  Vec3 center() const { return center_; }
  void SetCenter(const Vec3& center);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Surface of the volume. Two touching volumes use the average of their
  // frictions and the larger of their bouncinesses (0: no bounce, 1: full).
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // Nearest enabled, active Rigidbody on this object or a parent; null if none.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the volume (an empty box at the object while the
  // collider is out of the world).
  Bounds bounds() const;
  // Creation order of colliders; reports and overlap results are sorted by it.
  uint64_t creationSequence() const { return sequence_; }

  virtual ShapeKind shapeKind() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;

 protected:
  Collider();
  // A shape value changed: the world rebuilds the shape before its next use.
  void ShapeChanged();

 private:
  friend class internal::WorldImpl;
  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  uint64_t sequence_ = 0;
  internal::ColliderSlot* slot_ = nullptr;
};

}  // namespace platform::physics
