#pragma once
// Implemented by a component that wants to move its object itself with the
// motion its clips carry (a walking body moves through its physics mover).
// When the animated object has a component deriving from this interface, the
// animator hands it the pass's displacement instead of moving the transform.
#include "platform/core/Math.h"

namespace platform::animation {

class RootMotionReceiver {
 public:
  virtual ~RootMotionReceiver() = default;
  // Called after each animator pass that carried motion; `deltaPosition` is
  // the world displacement of this pass (the object's forward times the
  // clip's root-motion speed, its weight parameter and the time advanced).
  virtual void OnAnimatorMove(const Vec3& deltaPosition) = 0;
};

}  // namespace platform::animation
