#pragma once
// The in-game phone and its three apps. The car app's eight buttons choose a
// car (kept in the world director's `currentOrder`) and ask for the
// GetCarVideo advert; its reward runs the order and has the director spawn
// the car 0.1 s later, in front of the player. The gun orders unlock a slot
// after GetGunVideo; the coin app grants 1000 after GetCoinVideo. No order
// costs money; nothing happens until the host reports the advert watched.
// Every button plays the click (AudioManager's DigiButton).
// Hooks: none. Expects `carApp`, `coinApp` and `gunShop` (the app screens)
// from the scene; a missing screen is skipped.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::core {
class GameObject;
}
namespace game::world {
class GameManager;
}

namespace game::economy {

class IDude : public platform::core::Component {
 public:
  static constexpr int kCoinReward = 1000;
  static constexpr float kSpawnDelay = 0.1f;

  static void Describe(platform::core::TypeBuilder<IDude>& t);

  platform::core::Ref<platform::core::GameObject> carApp;
  platform::core::Ref<platform::core::GameObject> coinApp;
  platform::core::Ref<platform::core::GameObject> gunShop;

  // Show (true) or hide (false) an app screen.
  void Click_OpenCarApp(bool open);
  void Click_OpenGunShop(bool open);
  void Click_OpenCoinApp(bool open);

  void Click_OrderDrifty();
  void Click_OrderLambo();
  void Click_OrderRampy();
  void Click_OrderBuggati();
  void Click_OrderKart();
  void Click_OrderQuad();
  void Click_OrderSkateBoard();
  void Click_OrderDelorean();

  // Unlocks weapon slot `id` after the gun advert.
  void OrderGun(int id);
  void Click_GetFreeCoins();
  // Every offer grants the same 1000, whatever its id.
  void Click_BuyCash(int id);

  void OrderCar();
  void OnRewardCar();
  void OnRewardCoin(int amount);

 private:
  // Sets the director's pending order to `select`, clicks and asks for the advert.
  void Choose(void (world::GameManager::*select)());
  void Open(const platform::core::Ref<platform::core::GameObject>& screen, bool open);
  static void PlayClick();
};

}  // namespace game::economy
