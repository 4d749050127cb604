#pragma once
// A sphere volume of `radius` around `center`; scaled by the largest axis of
// the object's lossy scale.
#include "platform/physics/Collider.h"

namespace platform::physics {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ShapeKind shapeKind() const override { return ShapeKind::Sphere; }

 private:
  float radius_ = 0.5f;
};

}  // namespace platform::physics
