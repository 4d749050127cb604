#pragma once
// The boot object's mover: keeps its object alive across scene loads and,
// `d` seconds after creation, opens the main menu directly (no loading
// screen). Hooks: OnCreate.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace game::world {

class DDOL : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<DDOL>& t);

  int d = 1;  // seconds before leaving the boot scene

  void OnCreate() override;
  void LoadGame();
};

}  // namespace game::world
