#pragma once
// Keeps its object at the pose of `bone` (world position and rotation) after
// the frame's animation, while the bone is active. While the bone is hidden
// (the rig of a person nobody sees) the object goes back to the local pose it
// was built with, so it keeps moving with its parent and the visibility of a
// walking person is tested where the person really is; a missing bone
// leaves the object where it is. Used by the clothing mesh of people.
// Hooks: OnCreate (the rest pose), OnAfterFrame. Expects nothing else of its
// object.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::core {
class Transform;
}

namespace content::people {

class BoneFollower : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<BoneFollower>& t) { t.Name("BoneFollower"); }

  platform::core::Ref<platform::core::Transform> bone;

  void OnCreate() override;
  void OnAfterFrame() override;

 private:
  platform::Vec3 restPosition_{0.0f};
  platform::Quat restRotation_{1, 0, 0, 0};
  bool atRest_ = true;
};

}  // namespace content::people
