/*
 * Turns taps on the phone into adverts and their rewards into cars, weapon slots or coins. A car
 * tap stores its order in the world director and then asks for the advert; the reward runs the
 * stored order and schedules the spawn. Gun and coin rewards need no stored order, as their
 * callbacks carry what they grant. The director, bank, weapon handler and displays are looked up
 * again at the reward, since they may have changed or gone while the advert ran.
 */
#include "game/economy/IDude.h"

#include "game/ads/ADManager.h"
#include "game/economy/Bank.h"
#include "game/economy/PlayerAccess.h"
#include "game/ui/UIManager.h"
#include "game/world/AudioManager.h"
#include "game/world/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game::economy {

using world::GameManager;

void IDude::Describe(platform::core::TypeBuilder<IDude>& t) {
  t.Name("IDude");
  t.Method("Click_OrderDrifty", &IDude::Click_OrderDrifty);
  t.Method("Click_OrderLambo", &IDude::Click_OrderLambo);
  t.Method("Click_OrderRampy", &IDude::Click_OrderRampy);
  t.Method("Click_OrderBuggati", &IDude::Click_OrderBuggati);
  t.Method("Click_OrderKart", &IDude::Click_OrderKart);
  t.Method("Click_OrderQuad", &IDude::Click_OrderQuad);
  t.Method("Click_OrderSkateBoard", &IDude::Click_OrderSkateBoard);
  t.Method("Click_OrderDelorean", &IDude::Click_OrderDelorean);
  t.Method("OrderGun", &IDude::OrderGun);
  t.Method("Click_GetFreeCoins", &IDude::Click_GetFreeCoins);
  t.Method("Click_BuyCash", &IDude::Click_BuyCash);
  t.Method("OrderCar", &IDude::OrderCar);
  t.Method("OnRewardCar", &IDude::OnRewardCar);
  t.Method("OnRewardCoin", &IDude::OnRewardCoin);
}

void IDude::PlayClick() {
  if (auto* audio = world::AudioManager::Instance()) audio->PlayGlobalAudio(audio->DigiButton);
}

void IDude::Open(const platform::core::Ref<platform::core::GameObject>& screen, bool open) {
  // A missing screen skips the switch, but the click still sounds.
  if (auto* s = screen.get()) s->SetActive(open);
  PlayClick();
}

void IDude::Click_OpenCarApp(bool open) {
  Open(carApp, open);
}
void IDude::Click_OpenGunShop(bool open) {
  Open(gunShop, open);
}
void IDude::Click_OpenCoinApp(bool open) {
  Open(coinApp, open);
}

// All the car buttons end here and differ just in the director method they pass. There is one
// pending order, so a later tap replaces an earlier one: Lambo followed by Kart before the reward
// leaves Kart to be run.
void IDude::Choose(void (GameManager::*select)()) {
  if (auto* gm = GameManager::Instance()) {
    auto director = gm->MakeRef<GameManager>();
    // The order is stored, not run, so choosing a car changes nothing else in the director until
    // the reward. It holds a reference to the director and does nothing once that is gone.
    gm->currentOrder = [director, select] {
      if (auto* g = director.get()) (g->*select)();
    };
  } else {
    platform::core::Log::Line("IDude: no world director; the car order is dropped");
  }
  PlayClick();
  // Must follow the storing of the order, because the reward callback reads currentOrder.
  OrderCar();
}

void IDude::Click_OrderDrifty() {
  Choose(&GameManager::OrderDrifty);
}
void IDude::Click_OrderLambo() {
  Choose(&GameManager::OrderLambo);
}
void IDude::Click_OrderRampy() {
  Choose(&GameManager::OrderRampy);
}
void IDude::Click_OrderBuggati() {
  Choose(&GameManager::OrderBuggati);
}
void IDude::Click_OrderKart() {
  Choose(&GameManager::OrderKart);
}
void IDude::Click_OrderQuad() {
  Choose(&GameManager::OrderQuad);
}
void IDude::Click_OrderSkateBoard() {
  Choose(&GameManager::OrderSkate);
}
void IDude::Click_OrderDelorean() {
  Choose(&GameManager::OrderDelorean);
}

void IDude::OrderCar() {
  auto self = MakeRef<IDude>();
  ads::ADManager::ShowAD(ads::GetCarVideo, [self] {
    if (auto* phone = self.get()) phone->OnRewardCar();
  });
}

void IDude::OnRewardCar() {
  auto* gm = GameManager::Instance();
  if (!gm) return;
  // The order runs before the spawn is scheduled, so the choice is made by the time
  // "SpawnOrderedCar" is called. It is not cleared here; the next tap overwrites it.
  if (gm->currentOrder) gm->currentOrder();
  gm->Invoke("SpawnOrderedCar", kSpawnDelay);
}

void IDude::OrderGun(int id) {
  PlayClick();
  // Captures the slot number alone, so the unlock works even if the phone is gone by then. The
  // coin and car rewards, in contrast, go through the phone and are dropped without it.
  ads::ADManager::ShowAD(ads::GetGunVideo, [id] {
    if (player::Shooter* shooter = CurrentShooter()) shooter->UnlockWeaon(id);
  });
}

void IDude::Click_GetFreeCoins() {
  PlayClick();
  auto self = MakeRef<IDude>();
  ads::ADManager::ShowAD(ads::GetCoinVideo, [self] {
    if (auto* phone = self.get()) phone->OnRewardCoin(kCoinReward);
  });
}

void IDude::Click_BuyCash(int) {
  Click_GetFreeCoins();
}

void IDude::OnRewardCoin(int amount) {
  if (auto* bank = Bank::Instance()) bank->CollectMoney(amount);
  // CollectMoney leaves the label alone, so the new balance is shown from here.
  if (auto* hud = ui::UIManager::Instance()) hud->UpdateMoneyText();
}

}  // namespace game::economy
