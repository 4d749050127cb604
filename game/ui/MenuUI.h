#pragma once
// The main menu: starts the game and (later) the settings. Its first frame
// tells the loader the menu is up and restores normal time.
// Hooks: OnFirstFrame.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace game::ui {

class MenuUI : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<MenuUI>& t) { t.Name("MenuUI"); }

  void OnFirstFrame() override;
  void Play();
};

}  // namespace game::ui
