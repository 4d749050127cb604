#include "game/player/Shooter.h"

namespace game::player {

platform::core::Ref<Shooter> Shooter::instance_;

}  // namespace game::player
