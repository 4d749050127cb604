#pragma once
// A hinge about the joint's axis (elbows, knees), optionally limited to
// [minAngle, maxAngle] degrees from the pose the bodies had when it was built.
#include "platform/physics/Joint.h"

namespace platform::physics {

class HingeJoint : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  float minAngle() const { return minAngle_; }
  float maxAngle() const { return maxAngle_; }
  void SetLimits(float minDegrees, float maxDegrees);
  void ClearLimits();
  JointKind kind() const override { return JointKind::Hinge; }

 private:
  bool useLimits_ = false;
  float minAngle_ = 0.0f;
  float maxAngle_ = 0.0f;
};

}  // namespace platform::physics
