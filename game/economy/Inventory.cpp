/*
 * Keeps the player's guns, ammunition and money in step between the scene and the store, and sells
 * guns and ammunition. The lists guns, RealGuns and gunText run in parallel: one index means a
 * display, its weapon and its price label. The first frame loads ownership and ammunition, then
 * money, and last applies ownership to locks, colliders and labels. Purchases change the live
 * objects alone; the save methods write them to the store.
 */
#include "game/economy/Inventory.h"

#include <algorithm>
#include <limits>

#include "game/economy/Bank.h"
#include "game/economy/GunId.h"
#include "game/economy/PlayerAccess.h"
#include "game/localisation/Localizator.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/ui/CheckedPrefs.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/Garage.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/PrefsBatch.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Label.h"

namespace game::economy {

using platform::core::Log;
using platform::core::Prefs;

platform::core::Ref<Inventory> Inventory::instance_;

namespace {

// Null stands for both an index past the end and an empty entry, so lists of different length can
// be walked with the index of guns.
template <class T>
T* At(const std::vector<platform::core::Ref<T>>& list, size_t k) {
  return k < list.size() ? list[k].get() : nullptr;
}

// Commits every pending write; a failed commit keeps them for the next one.
void Commit() {
  if (!Prefs::Save()) Log::Line("Inventory: the store did not commit the save");
}

}  // namespace

void Inventory::Describe(platform::core::TypeBuilder<Inventory>& t) {
  t.Name("Inventory");
  t.ExecutionOrder(kExecutionOrder);
  t.Method("LoadData", &Inventory::LoadData);
  t.Method("LoadMoney", &Inventory::LoadMoney);
  t.Method("InitializaRealGuns", &Inventory::InitializaRealGuns);
  t.Method("BuyAmmo", &Inventory::BuyAmmo);
  t.Method("SaveData", &Inventory::SaveData);
  t.Method("SaveMoney", &Inventory::SaveMoney);
  t.Method("SaveExtra", &Inventory::SaveExtra);
}

void Inventory::OnCreate() {
  // Set at creation, so other components can reach the inventory before its first frame has loaded
  // anything.
  instance_ = platform::core::RefTo(this);
}

void Inventory::OnFirstFrame() {
  // A difference in length is only reported. Loading goes on, and an index without a weapon or
  // label skips that part.
  if (guns.size() != gunText.size() || guns.size() != RealGuns.size())
    Log::Line("Inventory: guns, gunText and RealGuns differ in length (" + std::to_string(guns.size()) + ", " +
              std::to_string(gunText.size()) + ", " + std::to_string(RealGuns.size()) + ")");
  LoadData();
  LoadMoney();
  // Has to come after LoadData, since it reads the bought flags set there.
  InitializaRealGuns();
}

// The key comes from the display's object name, not its index. Reordering the list keeps the
// saves, while renaming a display cuts it off from its stored value.
std::string Inventory::BoughtKey(size_t k) const {
  const GunId* gun = At(guns, k);
  return gun ? gun->gameObject().name() + kBoughtSuffix : std::string();
}

std::string Inventory::AmmoKey(size_t k) const {
  const GunId* gun = At(guns, k);
  return gun ? gun->gameObject().name() + kAmmoSuffix : std::string();
}

void Inventory::LoadData() {
  for (size_t k = 0; k < guns.size(); ++k) {
    GunId* gun = At(guns, k);
    if (!gun) continue;
    // Only a stored 1 means owned; a missing key reads as 0 and leaves the gun for sale.
    gun->bought = Prefs::GetInt(BoughtKey(k), 0) == 1;
    if (player::Weapon* weapon = At(RealGuns, k))
      weapon->ammo = ui::CheckedPrefs::GetInt(AmmoKey(k), weapon->ammo, 0, std::numeric_limits<int>::max());
  }
  // Done after the loop so that it overrides the store: slot 0 is owned whatever was saved, and
  // its ammunition is raised to the floor if it is lower.
  if (GunId* starter = At(guns, 0)) starter->bought = true;
  if (player::Weapon* starter = At(RealGuns, 0)) starter->ammo = std::max(starter->ammo, kStarterAmmoFloor);
  Commit();
  Log::Line("Loaded Game");
}

void Inventory::LoadMoney() {
  // No save holds a negative balance: the spending callers test it first.
  if (Bank* bank = Bank::Instance())
    bank->MyMoney = ui::CheckedPrefs::GetInt(kMoneyKey, 0, 0, std::numeric_limits<int>::max());
}

void Inventory::InitializaRealGuns() {
  for (size_t k = 0; k < guns.size(); ++k) {
    GunId* gun = At(guns, k);
    if (!gun) continue;
    if (player::Weapon* weapon = At(RealGuns, k)) weapon->IsLocked = !gun->bought;
    // An unowned display keeps its collider and price label, so it can still be picked for buying.
    if (!gun->bought) continue;
    // The pickup ray no longer finds a display whose gun is owned.
    if (auto* box = gun->GetComponent<platform::physics::BoxCollider>())
      platform::core::Engine::Current().Destroy(*box);
    MarkSold(k);
  }
}

void Inventory::MarkSold(size_t k) {
  platform::ui::Label* label = At(gunText, k);
  if (!label) return;
  label->SetText(localisation::Localizator::GetLoc("SOLD"));
  label->color = soldColor;
}

// All refusals come before the first change, so a failed purchase leaves gun, lock, label and
// balance untouched. A price equal to the balance is accepted: 100 from 100 leaves 0.
void Inventory::BuyGun(GunId& gun) {
  const int id = GetGunID(gun);
  if (id == kNotListed) {
    Log::Line("Inventory: " + gun.gameObject().name() + " is not a display of this shop; nothing sold");
    return;
  }
  Bank* bank = Bank::Instance();
  if (!bank) {
    Log::Line("Inventory: no bank in the scene; nothing sold");
    return;
  }
  if (bank->MyMoney < gun.price) {
    Log::Line("Not Enough Money");
    return;
  }
  const auto k = static_cast<size_t>(id);
  Log::Line("Buying Gun");
  gun.bought = true;
  guns[k]->bought = true;
  if (player::Weapon* weapon = At(RealGuns, k)) weapon->IsLocked = false;
  MarkSold(k);
  // DeductMoney also refreshes the money label, so no separate call is needed here.
  bank->DeductMoney(gun.price);
}

// Matches by address, not by the display's id field. If a display is listed twice, the first index
// wins.
int Inventory::GetGunID(const GunId& gun) const {
  for (size_t k = 0; k < guns.size(); ++k)
    if (guns[k].get() == &gun) return static_cast<int>(k);
  return kNotListed;
}

// Buys for the weapon in hand: one grenade, or two magazines for other types, so a magSize of 30
// adds 60 bullets. With too little money nothing is added, but the counters are still refreshed.
void Inventory::BuyAmmo() {
  player::Shooter* shooter = CurrentShooter();
  player::Weapon* weapon = shooter ? shooter->CurrentGun.get() : nullptr;
  Bank* bank = Bank::Instance();
  if (!weapon || !bank) return;
  const int balance = bank->MyMoney;
  if (weapon->type == player::Grenade) {
    if (balance >= grenadePrice) {
      weapon->ammo += 1;
      // With no grenade loaded, the new one is loaded at once and the hand model shown. The stock
      // is raised first so that LoadMagazine already finds it.
      if (weapon->loadedBullets == 0) {
        weapon->LoadMagazine();
        if (auto* model = weapon->fakeGrenade.get()) model->gameObject().SetActive(true);
      }
      Log::Line("nade");
      // Takes the money directly, without DeductMoney, which is why the label is refreshed at the
      // end. The test above keeps the balance from falling below 0.
      bank->MyMoney -= grenadePrice;
    }
  } else if (balance >= ammoPrice) {
    weapon->ammo += 2 * weapon->magSize;
    bank->MyMoney -= ammoPrice;
  }
  weapon->UpdateBulletCounter();
  if (auto* hud = ui::UIManager::Instance()) hud->UpdateMoneyText();
}

void Inventory::SaveData() {
  for (size_t k = 0; k < guns.size(); ++k) {
    GunId* gun = At(guns, k);
    if (!gun) continue;
    // Writes 1 or 0, the form LoadData compares against. Empty entries are skipped, so their
    // stored values stay as they are.
    Prefs::SetInt(BoughtKey(k), gun->bought ? 1 : 0);
    if (player::Weapon* weapon = At(RealGuns, k)) Prefs::SetInt(AmmoKey(k), weapon->ammo);
  }
  Commit();
  Log::Line("Saving Game");
}

void Inventory::SaveMoney() {
  Bank* bank = Bank::Instance();
  if (!bank) return;
  Prefs::SetInt(kMoneyKey, bank->MyMoney);
  Commit();
}

void Inventory::SaveExtra() {
  // Without a weapon handler the stored grenade count is left alone; the garage and the commit
  // still get their turn.
  if (player::Shooter* shooter = CurrentShooter()) Prefs::SetInt(ui::MyPlayerPrefs::grenades, shooter->totalGrenades);
  if (vehicles::Garage* g = garage.get()) g->SaveParkedCar();
  Commit();
}

bool Inventory::SaveProgress() {
  // Opened before the first write so that it spans all three saves. They return nothing
  // themselves, so the batch's commit is the one result the caller gets.
  platform::core::PrefsBatch batch;
  SaveData();
  SaveMoney();
  SaveExtra();
  return batch.Commit();
}

}  // namespace game::economy
