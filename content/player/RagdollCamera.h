#pragma once
// The ragdoll's camera: keeps the facing it was given (the first-person
// camera's, when the ragdoll spawns) and stands `distance` behind the
// followed body along that facing and `height` above it, so the fall stays
// in view. Hooks: OnAfterFrame. Without a target it stays where it is.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::core {
class Transform;
}

namespace content::player {

class RagdollCamera : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<RagdollCamera>& t) { t.Name("RagdollCamera"); }

  platform::core::Ref<platform::core::Transform> target;
  float distance = 3.0f;
  float height = 0.6f;

  void OnAfterFrame() override;
};

}  // namespace content::player
