#pragma once
// Keyboard use of the main menu on desktop: Escape closes the touch layout
// editor (stored as Done stores it), else the data-clearing pop-up, else the
// settings panel; Return plays when the settings panel is
// closed. Goes through MenuUI, so the same refusals apply while loading.
//
// Hooks: OnFrame. Expects `menu` and optionally `popup` and `layoutEditor`
// set by the scene.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game::ui {
class MenuUI;
class TouchLayoutEditor;
}  // namespace game::ui

namespace content::menu {

class MenuKeys : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<MenuKeys>& t) { t.Name("MenuKeys"); }

  platform::core::Ref<game::ui::MenuUI> menu;
  platform::core::Ref<platform::core::GameObject> popup;
  platform::core::Ref<game::ui::TouchLayoutEditor> layoutEditor;

  void OnFrame() override;
};

}  // namespace content::menu
