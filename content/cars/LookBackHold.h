#pragma once
// The look-back control of the driving set: while a finger holds its button
// the rear car view is shown (UIManager.LookBack); letting go, or the
// control set hiding, brings the forward view back. (The HUD's key map
// gives the same view on the C key.)
//
// Hooks: pointer down / up from the UiSystem, OnDisable.
// Expects a raycast-target graphic on its object.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/PointerHandler.h"

namespace content::cars {

class LookBackHold : public platform::core::Component, public platform::ui::PointerHandler {
 public:
  static void Describe(platform::core::TypeBuilder<LookBackHold>& t) { t.Name("LookBackHold"); }

  void OnPointerDown(const platform::ui::PointerEvent& e) override;
  void OnPointerUp(const platform::ui::PointerEvent& e) override;
  void OnDisable() override;

  bool lookingBack() const { return shown_; }

 private:
  void Apply();

  int pointers_ = 0;
  bool shown_ = false;
};

}  // namespace content::cars
