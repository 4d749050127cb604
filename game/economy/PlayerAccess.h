#pragma once
// How the economy reaches the player's weapon handler: through the world
// director's `shooter` when there is one, else through the handler's own
// static instance. Internal to game/economy.
#include "game/player/Shooter.h"
#include "game/world/GameManager.h"

namespace game::economy {

inline player::Shooter* CurrentShooter() {
  if (auto* gm = world::GameManager::Instance())
    if (auto* s = gm->shooter.get()) return s;
  return player::Shooter::instance();
}

}  // namespace game::economy
