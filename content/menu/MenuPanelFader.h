#pragma once
// The settings panel's look while the menu's animator opens or closes it:
// the animator's clips hand the method "SettingsOpen" a value from 0
// (closed) to 1 (open) that fades and grows the settings panel and dims the
// main buttons. The panel's buttons work only once it is fully open, and
// while it opens it holds back every finger. The main buttons take pointers
// while the panel is closed and from the moment it starts to close (the bool
// "ShowSettings" of the Animator on the same object turned off), so a quick
// tap on Play after Back is not lost in the fade.
//
// Hooks: none (called by the animator's curve tracks). Expects CanvasGroups
// on `settings` and `main` (either may be missing).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class CanvasGroup;
}

namespace content::menu {

class MenuPanelFader : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<MenuPanelFader>& t);

  platform::core::Ref<platform::ui::CanvasGroup> settings;
  platform::core::Ref<platform::ui::CanvasGroup> main;

  void SettingsOpen(float amount);
  float openAmount() const { return amount_; }

  static constexpr const char* kShowParameter = "ShowSettings";

 private:
  bool Closing() const;
  float amount_ = 0.0f;
};

}  // namespace content::menu
