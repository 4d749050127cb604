#pragma once
// The first-person look on the main camera. So far it holds the look
// sensitivity: on its first frame it takes the player's setting from the
// progress manager, and `ResetSensitivity` goes back to that value.
// Hooks: OnFirstFrame, with execution order -50 so that every component that
// reads the sensitivity on its own first frame (the effects manager's slow
// motion) sees the player's setting.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace game::player {

class Look : public platform::core::Component {
 public:
  static constexpr int kExecutionOrder = -50;
  static void Describe(platform::core::TypeBuilder<Look>& t);

  float sensitivity = 11.0f;

  void OnFirstFrame() override;
  void ResetSensitivity() { sensitivity = startSensitivity_; }

 private:
  float startSensitivity_ = 11.0f;
};

}  // namespace game::player
