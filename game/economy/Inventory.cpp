#include "game/economy/Inventory.h"

#include "game/economy/GunId.h"

namespace game::economy {

platform::core::Ref<Inventory> Inventory::instance_;

void Inventory::BuyGun(GunId&) {}

int Inventory::GetGunID(const GunId& gun) const {
  for (size_t k = 0; k < guns.size(); ++k)
    if (guns[k].get() == &gun) return static_cast<int>(k);
  return 999;
}

void Inventory::BuyAmmo() {}
void Inventory::SaveData() {}
void Inventory::SaveMoney() {}
void Inventory::SaveExtra() {}

}  // namespace game::economy
