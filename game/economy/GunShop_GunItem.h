#pragma once
// A gun row of the phone's gun shop: its button unlocks the weapon of slot
// `weaponID` after a rewarded advert (GetGunVideo) and then hides the row.
// A row whose weapon is already owned on its first frame hides at once; a
// weapon unlocked elsewhere later leaves the row shown (ordering again shows
// another advert and unlocks nothing new).
// Hooks: OnFirstFrame (takes the Button on its own object and wires it).
// Expects a Button on its object and the weapon handler in the scene.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Button;
}

namespace game::economy {

class GunShop_GunItem : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<GunShop_GunItem>& t);

  platform::core::Ref<platform::ui::Button> buy;
  int weaponID = 0;

  void OnFirstFrame() override;

  // Asks for the advert; its reward unlocks slot `id` and hides the row.
  void OrderGun(int id);
};

}  // namespace game::economy
