#pragma once
// Hides the heads-up display's on-screen controls (the on-foot set and the
// driving set) while the game controller is the device used last, and shows
// them again on the next touch, key or click. Hidden means faded out and let
// through by pointers (a CanvasGroup on each control set, added when
// missing), so the sets' own showing and hiding (in and out of a car) is
// left as it is.
//
// Hooks: OnFrame. A control set that is gone is skipped.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::core {
class GameObject;
}

namespace game::ui {

class TouchControlsHider : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<TouchControlsHider>& t) { t.Name("TouchControlsHider"); }

  std::vector<platform::core::Ref<platform::core::GameObject>> controls;

  void OnFrame() override;
  bool hidden() const { return hidden_; }

 private:
  bool hidden_ = false;
};

}  // namespace game::ui
