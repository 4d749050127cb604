#pragma once
// The "clear my data" entry a publisher asks for. The interface opens the
// pop-up `pop` from this component's button (wired in the scene); its
// confirm button calls ClearData, which asks the host to clear the app's
// data ("CleanPackageData") and closes the pop-up whatever the host does.
//
// Hooks: none. Expects `pop` to be set by the scene (a missing pop-up is
// skipped).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>

namespace game::ads {

class ClearPackageData : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<ClearPackageData>& t);

  platform::core::Ref<platform::core::GameObject> pop;

  // The confirmation action.
  void ClearData();
  // The scene tool's reset: announces the button in the log.
  void Reset();

  // Host call form 1, kept by this component for its own use.
  static void ShowAD(const std::string& method);
};

}  // namespace game::ads
