#pragma once
// An endless static plane through `center` whose normal is the object's
// local up (+y). Used for the ground of test scenes and open areas.
#include "platform/physics/Collider.h"

namespace platform::physics {

class PlaneCollider : public Collider {
 public:
  ShapeKind shapeKind() const override { return ShapeKind::Plane; }
};

}  // namespace platform::physics
