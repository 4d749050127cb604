#pragma once
// The player's owned guns, reserve ammunition, grenades and saved balance,
// and the gun displays of the city that sell the guns. Position k of `guns`
// is a gun's inventory index: `gunText[k]` is the price label at display k
// and `RealGuns[k]` the player's weapon that display sells (index 0 is the
// always-owned starter gun).
//
// Stored keys: display object name + "Bought" (1 owned), display object name
// + "Ammo" (reserve bullets, the loaded magazine not counted), "MyMoney" and
// "NADE". The store changes only through SaveData, SaveMoney and SaveExtra;
// each of them commits what it wrote, so a save survives the process being
// killed right after it. SaveProgress runs the three as one save action in
// one commit: a kill leaves either the whole earlier save or the whole new
// one, never guns of one save with money or grenades of another.
//
// Hooks: OnCreate (Instance), OnFirstFrame (LoadData, LoadMoney,
// InitializaRealGuns). Execution order -10: the stored balance and reserves
// are in place before the HUD's first money label, before a weapon active at
// start loads its first magazine and before the world director's hospital
// bill. Expects the three arrays to have the same length; a missing entry is
// skipped.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace platform::ui {
class Label;
}
namespace game::player {
class Weapon;
}
namespace game::vehicles {
class Garage;
}

namespace game::economy {

class GunId;

// Records declared beside the inventory; nothing reads or writes them.
struct GunSave {
  std::array<bool, 15> boughtGuns{};
  std::array<int, 15> ammo{};
};
struct Money {
  int TotalMoney = 0;
};

class Inventory : public platform::core::Component {
 public:
  static constexpr int kExecutionOrder = -10;
  // GetGunID for a display that is not listed.
  static constexpr int kNotListed = 999;
  // The starter gun's reserve after every load is at least this.
  static constexpr int kStarterAmmoFloor = 360;
  static constexpr const char* kBoughtSuffix = "Bought";
  static constexpr const char* kAmmoSuffix = "Ammo";
  static constexpr const char* kMoneyKey = "MyMoney";

  static void Describe(platform::core::TypeBuilder<Inventory>& t);
  static Inventory* Instance() { return instance_.get(); }

  platform::core::Ref<vehicles::Garage> garage;
  int ammoPrice = 100;
  int grenadePrice = 50;
  std::vector<platform::core::Ref<GunId>> guns;
  std::vector<platform::core::Ref<platform::ui::Label>> gunText;
  platform::Vec4 soldColor{0.85f, 0.2f, 0.2f, 1.0f};
  std::vector<platform::core::Ref<player::Weapon>> RealGuns;

  void OnCreate() override;
  void OnFirstFrame() override;

  // Owned flags and reserves from the store; the starter gun is always owned
  // and keeps at least 360 reserve bullets.
  void LoadData();
  // The stored balance (0 when none) replaces the bank's.
  void LoadMoney();
  // Locks the weapons not owned; an owned display loses its collider and
  // its label reads "SOLD" in `soldColor`.
  void InitializaRealGuns();
  // Sells the gun of `gun` when the balance reaches its price. A display
  // that is not listed takes no money and changes nothing.
  void BuyGun(GunId& gun);
  // Inventory index of `gun`, or 999 when it is not listed.
  int GetGunID(const GunId& gun) const;
  // One purchase for the weapon in hand: a grenade, or two magazines.
  void BuyAmmo();
  void SaveData();
  void SaveMoney();
  // The grenade count and the garage's parked car.
  void SaveExtra();
  // The save action of the save point and the save button: SaveData,
  // SaveMoney and SaveExtra in one commit. True when it is durable.
  bool SaveProgress();

  // The stored keys of display k ("" when it is missing).
  std::string BoughtKey(size_t k) const;
  std::string AmmoKey(size_t k) const;

 private:
  static platform::core::Ref<Inventory> instance_;

  void MarkSold(size_t k);
};

}  // namespace game::economy
