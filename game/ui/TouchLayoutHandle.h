#pragma once
// A stand-in of one on-screen control in the layout editor: hands the
// finger that presses, drags and lifts it to the editor under its control
// key. A selectable, so the pad's focus ring can choose it
// (TouchLayoutPad).
//
// Hooks: pointer down / drag / up from the UiSystem. Expects a raycast-target
// graphic on its object and the editor set by the scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace game::ui {

class TouchLayoutEditor;

class TouchLayoutHandle : public platform::ui::Selectable {
 public:
  static void Describe(platform::core::TypeBuilder<TouchLayoutHandle>& t) { t.Name("TouchLayoutHandle"); }

  platform::core::Ref<TouchLayoutEditor> editor;
  std::string key;

  void OnPointerDown(const platform::ui::PointerEvent& e) override;
  void OnPointerDrag(const platform::ui::PointerEvent& e) override;
  void OnPointerUp(const platform::ui::PointerEvent& e) override;
};

}  // namespace game::ui
