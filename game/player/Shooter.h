#pragma once
// The player's weapon handler on the first-person camera. So far only its
// static `instance`, through which the world director and the shop reach it.
// Hooks: OnCreate (instance).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <map>
#include <vector>

namespace game::vehicles {
class TouchControls;
}

namespace game::player {

class Weapon;

class Shooter : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<Shooter>& t) { t.Name("Shooter"); }
  static Shooter* instance() { return instance_.get(); }

  // The weapon slots by slot number, the selected weapon and its slot, and
  // the grenade weapon's reserve as last copied here.
  // The on-screen fire button; held while it is pressed.
  platform::core::Ref<vehicles::TouchControls> Firetouch;
  std::vector<platform::core::Ref<Weapon>> Guns;
  platform::core::Ref<Weapon> CurrentGun;
  int currGunId = 0;
  int totalGrenades = 0;
  // Slot -> inventory index for the guns the shop and the phone sell.
  std::map<int, int> inventoryWeaponID{{1, 0}, {2, 5}, {4, 2}, {5, 4}, {6, 3}, {7, 1}};

  // True when the slot is owned (not locked).
  bool HasGun(int weaponID) const;
  // Adds reserve bullets to a slot.
  void GainAmmo(int weaponID, int amount);
  // Makes a slot owned.
  void UnlockWeaon(int weaponID);
  // Selects a slot directly.
  void SetWeapon(int weaponID);
  // Selects the next or previous owned slot.
  void SwitchWeapon(bool next);

  void OnCreate() override { instance_ = platform::core::RefTo(this); }

 private:
  static platform::core::Ref<Shooter> instance_;
};

}  // namespace game::player
