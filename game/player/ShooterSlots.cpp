// The weapon slots of the weapon handler: owning, filling and selecting.
#include "game/economy/GunId.h"
#include "game/economy/Inventory.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game::player {

using platform::core::Log;

Weapon* Shooter::Slot(int weaponID) const {
  if (weaponID < 0 || weaponID >= static_cast<int>(Guns.size())) return nullptr;
  return Guns[static_cast<size_t>(weaponID)].get();
}

Weapon* Shooter::GrenadeWeapon() const {
  for (const auto& slot : Guns)
    if (Weapon* w = slot.get(); w && w->type == Grenade) return w;
  return nullptr;
}

void Shooter::SyncGrenadeCount() {
  if (Weapon* nade = GrenadeWeapon(); nade && nade->firstFrameDone()) totalGrenades = nade->ammo;
}

bool Shooter::HasGun(int weaponID) const {
  const Weapon* w = Slot(weaponID);
  return w && !w->IsLocked;
}

void Shooter::GainAmmo(int weaponID, int amount) {
  Weapon* w = Slot(weaponID);
  if (!w) {
    Log::Line("Shooter: no weapon in slot " + std::to_string(weaponID) + "; no ammunition added");
    return;
  }
  w->ammo += amount;
  if (weaponID == currGunId)
    if (Weapon* gun = CurrentGun.get()) gun->UpdateBulletCounter();
  SyncGrenadeCount();
}

// A slot outside the sold table is still made owned (the slot stays
// consistent); only the inventory entry is left alone.
void Shooter::UnlockWeaon(int weaponID) {
  Weapon* w = Slot(weaponID);
  if (!w) {
    Log::Line("Shooter: no weapon in slot " + std::to_string(weaponID) + "; nothing unlocked");
    return;
  }
  w->IsLocked = false;
  auto entry = inventoryWeaponID.find(weaponID);
  if (entry == inventoryWeaponID.end()) {
    Log::Line("Shooter: slot " + std::to_string(weaponID) + " is not sold; no inventory entry marked");
    return;
  }
  auto* inventory = economy::Inventory::Instance();
  if (!inventory) return;
  const int k = entry->second;
  if (k < 0 || k >= static_cast<int>(inventory->guns.size())) return;
  if (economy::GunId* gun = inventory->guns[static_cast<size_t>(k)].get()) gun->bought = true;
}

void Shooter::ShowSlot(int weaponID, bool show) {
  Weapon* w = Slot(weaponID);
  if (!w) return;
  w->gameObject().SetActive(show);
  if (auto* icon = w->icon.get()) icon->SetActive(show);
}

void Shooter::Selected() {
  Weapon* gun = CurrentGun.get();
  if (!gun) return;
  gun->CanShoot = true;
  gun->UpdateBulletCounter();
  // A grenade weapon selected for the first time takes its stored count on
  // its own first frame; until then the count here stays the stored one.
  if (gun->type == Grenade && gun->firstFrameDone()) {
    totalGrenades = gun->ammo;
    if (gun->ammo == 0) gun->HideHandGrenade();
  }
}

void Shooter::SwitchWeapon(bool next) {
  const int count = static_cast<int>(Guns.size());
  if (count == 0) return;
  ShowSlot(currGunId, false);
  int id = currGunId;
  // At most one full round: with no owned slot the selection stays.
  for (int tries = 0; tries < count; ++tries) {
    id = next ? (id + 1) % count : (id - 1 + count) % count;
    if (HasGun(id)) break;
  }
  if (!HasGun(id)) {
    Log::Line("Shooter: no owned weapon to switch to");
    id = currGunId;
  }
  currGunId = id;
  ShowSlot(currGunId, true);
  CurrentGun = Guns[static_cast<size_t>(currGunId)];
  Selected();
}

void Shooter::SetWeapon(int weaponID) {
  if (!HasGun(weaponID)) return;
  ShowSlot(currGunId, false);
  ShowSlot(weaponID, true);
  currGunId = weaponID;
  CurrentGun = Guns[static_cast<size_t>(weaponID)];
  Selected();
}

}  // namespace game::player
