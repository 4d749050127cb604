#pragma once
// Keeps its object at the pose of `bone` (world position and rotation) after
// the frame's animation, while the bone is active; a hidden or missing bone
// leaves the object where it last was. Used by the clothing mesh of people.
// Hooks: OnAfterFrame. Expects nothing else of its object.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::core {
class Transform;
}

namespace content::people {

class BoneFollower : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<BoneFollower>& t) { t.Name("BoneFollower"); }

  platform::core::Ref<platform::core::Transform> bone;

  void OnAfterFrame() override;
};

}  // namespace content::people
