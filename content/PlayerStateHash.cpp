/*
 * Registers one callback that feeds the player's state to the hash as integers in a fixed order.
 * It looks objects up when it runs, not when it is registered, so it can be added before a scene
 * exists.
 */
#include "content/PlayerStateHash.h"

#include "game/economy/Bank.h"
#include "game/economy/Inventory.h"
#include "game/player/PlayerController.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/vehicles/Garage.h"
#include "game/world/GameManager.h"
#include "platform/input/StateHash.h"

namespace content {

namespace {
// Stands for a missing object, so that having no bank hashes differently from a balance of 0.
constexpr int64_t kAbsent = -0x7fffffff;
}

void AddPlayerStateToHash() {
  platform::input::StateHash::AddPart("player belongings", [](platform::input::StateDigest& h) {
    auto* bank = game::economy::Bank::Instance();
    h.Int(bank ? bank->MyMoney : kAbsent);
    auto* manager = game::world::GameManager::Instance();
    h.Int(manager ? manager->wantedLevelNow() : kAbsent);
    auto* player = manager ? manager->player.get() : nullptr;
    h.Int(player ? player->health : kAbsent);
    auto* shooter = manager ? manager->shooter.get() : nullptr;
    h.Int(shooter ? shooter->totalGrenades : kAbsent);
    // The count goes in before the slots, so an empty list (0) differs from a missing shooter.
    h.Int(shooter ? static_cast<int64_t>(shooter->Guns.size()) : kAbsent);
    if (shooter)
      for (const auto& slot : shooter->Guns) {
        const auto* gun = slot.get();
        // An empty slot still adds three values, keeping later slots in step.
        h.Int(gun ? (gun->IsLocked ? 1 : 0) : kAbsent);
        h.Int(gun ? gun->loadedBullets : kAbsent);
        h.Int(gun ? gun->ammo : kAbsent);
      }
    auto* inventory = game::economy::Inventory::Instance();
    auto* garage = inventory ? inventory->garage.get() : nullptr;
    h.Int(garage ? garage->parkedCarId() : kAbsent);
  });
}

}  // namespace content
