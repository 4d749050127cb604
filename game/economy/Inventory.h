#pragma once
// The player's owned guns, reserve ammunition, grenades and saved balance,
// and the gun displays that sell them.
// Hooks: OnCreate (Instance).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <vector>

namespace game::economy {

class GunId;

class Inventory : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<Inventory>& t) { t.Name("Inventory"); }
  static Inventory* Instance() { return instance_.get(); }

  int ammoPrice = 100;
  int grenadePrice = 50;
  std::vector<platform::core::Ref<GunId>> guns;

  void OnCreate() override { instance_ = platform::core::RefTo(this); }

  void BuyGun(GunId& gun);
  int GetGunID(const GunId& gun) const;
  void BuyAmmo();
  void SaveData();
  void SaveMoney();
  void SaveExtra();

 private:
  static platform::core::Ref<Inventory> instance_;
};

}  // namespace game::economy
