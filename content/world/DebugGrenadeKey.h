#pragma once
// A desk tester's key until the player's own throw exists: G throws a live
// grenade from just in front of the main camera, along its view, with the
// world director's grenade rules (3-second fuse). Hooks: OnFrame. Expects
// the scene's GameManager and a main camera; without them G does nothing.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::core {
class Transform;
}

namespace content::world {

class DebugGrenadeKey : public platform::core::Component {
 public:
  static constexpr float kThrowSpeed = 14.0f;
  static constexpr float kFuse = 3.0f;
  static void Describe(platform::core::TypeBuilder<DebugGrenadeKey>& t) { t.Name("DebugGrenadeKey"); }
  void OnFrame() override;

 private:
  platform::core::Ref<platform::core::Transform> hand_;
};

}  // namespace content::world
