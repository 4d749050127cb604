#pragma once
// A free-flying camera kept for scenes that want one: every frame it turns
// about its own up axis by 60 degrees and moves along its own forward axis
// by 5 metres per unit of the input axes "Horizontal" / "Vertical", per
// physics-step length (the fixed step is used per frame, not the frame time).
// Hooks: OnFrame. Expects nothing of its object.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace game::vehicles {

class CamMove : public platform::core::Component {
 public:
  static constexpr float kTurnDegrees = 60.0f;
  static constexpr float kMoveMetres = 5.0f;

  static void Describe(platform::core::TypeBuilder<CamMove>& t) { t.Name("CamMove"); }

  void OnFrame() override;
};

}  // namespace game::vehicles
