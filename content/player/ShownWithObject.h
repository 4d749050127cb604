#pragma once
// Shows a widget branch only while another object is active in the
// hierarchy: the weapon canvas (crosshair, weapon icon) follows the
// first-person camera, so it is gone while the player drives or lies as a
// ragdoll. Hooks: OnAfterFrame. Expects a CanvasGroup on its object (added
// on creation when missing); without `watched` the branch is hidden.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::core {
class GameObject;
}
namespace platform::ui {
class CanvasGroup;
}

namespace content::player {

class ShownWithObject : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<ShownWithObject>& t) { t.Name("ShownWithObject"); }

  platform::core::Ref<platform::core::GameObject> watched;

  void OnCreate() override;
  void OnAfterFrame() override;

 private:
  platform::core::Ref<platform::ui::CanvasGroup> group_;
};

}  // namespace content::player
