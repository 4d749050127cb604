#pragma once
// A capsule volume around `center`: `height` is the full length including
// both caps, along the local axis `direction` (0 = x, 1 = y, 2 = z).
#include "platform/physics/Collider.h"

namespace platform::physics {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  ShapeKind shapeKind() const override { return ShapeKind::Capsule; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace platform::physics
