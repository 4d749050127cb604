#pragma once
// What several roads look up in the running city: people in the line of
// fire, the cars near the player, and shooting someone dead with the
// weapon in hand.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace game::population {
class ManAI;
}
namespace game::vehicles {
class MobileInputGet;
}
namespace platform::core {
class GameObject;
}

namespace e2e {

class Bot;

enum class Aim { Head, Body };

// The nearest living person (police or a bystander, as asked; never a
// shopkeeper, an idle extra or a bystander who has turned on the player)
// within `range` whose body the camera can see unobstructed.
game::population::ManAI* NearestInSight(Bot& bot, bool police, float range = 45.0f);
// Walks toward the nearest living person of that kind until one is in
// sight within `range`; null after `seconds`, or at once when police are
// asked for and none is alive.
game::population::ManAI* Approach(Bot& bot, bool police, double seconds, float range = 30.0f);
// Where to aim at a person: the top of the head or the middle of the body.
platform::Vec3 AimPoint(const game::population::ManAI& man, Aim aim);
// Turns to the person and fires single shots until it is dead; false when
// it still lives after `seconds`.
bool ShootDead(Bot& bot, game::population::ManAI& man, Aim aim, double seconds = 20.0);
// Presses E (next weapon) until the weapon in hand is a gun (`grenade`:
// the grenade); false when a full round never reaches one.
bool TakeUp(Bot& bot, bool grenade);
// Drivable cars (their MobileInputGet) near the player, nearest first;
// `parked`: without an auto-driver; `asleep`: also the cars switched off
// while the player is far away.
std::vector<game::vehicles::MobileInputGet*> CarsNear(Bot& bot, bool parked, float range = 120.0f,
                                                      bool asleep = false);
// The car's door volume (child tagged "CDoor"), or null.
platform::core::GameObject* DoorOf(game::vehicles::MobileInputGet& car);
// The first active object named `name` below `root` (or `root` itself).
platform::core::GameObject* FindUnder(platform::core::GameObject* root, const std::string& name);
// Walks into the car's door volume until the car is the one to drive
// (it may be moving: the door is chased); false after `seconds`.
bool WalkIntoDoor(Bot& bot, game::vehicles::MobileInputGet& car, double seconds);
// The names of the shown widgets under `root` (for failure messages).
std::string ShownWidgetNames(platform::core::GameObject* root);

}  // namespace e2e
