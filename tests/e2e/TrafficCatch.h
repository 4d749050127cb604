#pragma once
// Taking over a moving traffic car on foot, as a player does: read where the
// car's lane goes, walk to a spot on it that the car has not reached yet,
// stand there until the car stops in front, then go round its nose to the
// driver's door and press F.
namespace game::vehicles {
class MobileInputGet;
}

namespace e2e {

class Bot;

// The traffic car the player got into (the player is in it), or null when
// none was caught within `seconds` of real time.
game::vehicles::MobileInputGet* CatchATrafficCar(Bot& bot, double seconds);

}  // namespace e2e
