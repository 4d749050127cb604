#pragma once
// An on/off switch flipped by a click. `onValueChanged` runs with the new
// state whenever it changes, from a click or from SetIsOn (not from
// SetIsOnWithoutNotify). `graphic` (the check mark) is shown only while on.
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

class Toggle : public Selectable {
 public:
  static void Describe(core::TypeBuilder<Toggle>& t) { t.Name("Toggle"); }

  core::Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void RefreshLook() override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  bool isOn_ = false;
};

}  // namespace platform::ui
