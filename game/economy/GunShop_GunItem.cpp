/*
 * Trades a rewarded advert for a weapon slot. The tap passes the row's weaponID to OrderGun, and
 * the unlocking waits in the callback given to the advert call. The row hides after the reward, or
 * on its first frame if the weapon is already owned.
 */
#include "game/economy/GunShop_GunItem.h"

#include "game/ads/ADManager.h"
#include "game/economy/PlayerAccess.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace game::economy {

void GunShop_GunItem::Describe(platform::core::TypeBuilder<GunShop_GunItem>& t) {
  t.Name("GunShop_GunItem");
  t.Method("OrderGun", &GunShop_GunItem::OrderGun);
}

void GunShop_GunItem::OnFirstFrame() {
  buy = platform::core::RefTo(GetComponent<platform::ui::Button>());
  if (auto* button = buy.get()) {
    auto self = MakeRef<GunShop_GunItem>();
    button->onClick.AddListener([self] {
      if (auto* row = self.get()) row->OrderGun(row->weaponID);
    });
  } else {
    platform::core::Log::Line("GunShop_GunItem: no button on " + gameObject().name());
  }
  if (player::Shooter* shooter = CurrentShooter(); shooter && shooter->HasGun(weaponID)) gameObject().SetActive(false);
}

void GunShop_GunItem::OrderGun(int id) {
  auto self = MakeRef<GunShop_GunItem>();
  ads::ADManager::ShowAD(ads::GetGunVideo, [self, id] {
    // The unlock does not depend on the row: if the row is gone when the reward comes, the weapon
    // handler still gets the slot, and just the hiding is skipped.
    if (player::Shooter* shooter = CurrentShooter()) shooter->UnlockWeaon(id);
    if (auto* row = self.get()) row->gameObject().SetActive(false);
  });
}

}  // namespace game::economy
