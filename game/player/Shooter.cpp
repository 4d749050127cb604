#include "game/player/Shooter.h"

#include "game/player/Weapon.h"

namespace game::player {

platform::core::Ref<Shooter> Shooter::instance_;

bool Shooter::HasGun(int weaponID) const {
  if (weaponID < 0 || weaponID >= static_cast<int>(Guns.size())) return false;
  const Weapon* w = Guns[static_cast<size_t>(weaponID)].get();
  return w && !w->IsLocked;
}

void Shooter::GainAmmo(int weaponID, int amount) {
  if (weaponID < 0 || weaponID >= static_cast<int>(Guns.size())) return;
  if (Weapon* w = Guns[static_cast<size_t>(weaponID)].get()) w->ammo += amount;
}

void Shooter::UnlockWeaon(int weaponID) {
  if (weaponID < 0 || weaponID >= static_cast<int>(Guns.size())) return;
  if (Weapon* w = Guns[static_cast<size_t>(weaponID)].get()) w->IsLocked = false;
}

void Shooter::SetWeapon(int weaponID) { (void)weaponID; }

void Shooter::SwitchWeapon(bool next) { (void)next; }

}  // namespace game::player
