#pragma once
// A box volume of `size` (full edge lengths, local axes) around `center`.
#include "platform/physics/Collider.h"

namespace platform::physics {

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void SetSize(const Vec3& size);
  ShapeKind shapeKind() const override { return ShapeKind::Box; }

 private:
  Vec3 size_{1.0f};
};

}  // namespace platform::physics
