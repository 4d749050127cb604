#pragma once
// A ball joint with a cone limit (shoulders, hips, neck): the joint's axis
// is the twist axis; the connected body may swing away from it by up to
// `swingSpan1` / `swingSpan2` degrees (about the two perpendicular axes)
// and twist about it by up to `twistSpan` degrees either way.
#include "platform/physics/Joint.h"

namespace platform::physics {

class ConeTwistJoint : public Joint {
 public:
  float swingSpan1() const { return swingSpan1_; }
  float swingSpan2() const { return swingSpan2_; }
  float twistSpan() const { return twistSpan_; }
  void SetSpans(float swing1Degrees, float swing2Degrees, float twistDegrees);
  JointKind kind() const override { return JointKind::ConeTwist; }

 private:
  float swingSpan1_ = 45.0f;
  float swingSpan2_ = 45.0f;
  float twistSpan_ = 30.0f;
};

}  // namespace platform::physics
