#pragma once
// A button that reports being held: `onPress` when a pointer goes down on
// it, `onRelease` when that pointer is lifted (wherever it is) or the
// button goes inactive while held. Hooks: pointer down / up, OnDisable.
// Expects a raycast-target graphic on its object or its children.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/PointerHandler.h"

namespace content::hud {

class HoldButton : public platform::core::Component, public platform::ui::PointerHandler {
 public:
  static void Describe(platform::core::TypeBuilder<HoldButton>& t) { t.Name("HoldButton"); }

  std::function<void()> onPress;
  std::function<void()> onRelease;

  bool held() const { return held_; }

  void OnPointerDown(const platform::ui::PointerEvent& e) override;
  void OnPointerUp(const platform::ui::PointerEvent& e) override;
  void OnDisable() override;

 private:
  void Release();
  bool held_ = false;
};

}  // namespace content::hud
