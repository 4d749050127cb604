#pragma once
// The kinds of the player's weapons. The integer values are fixed: the shop,
// the phone and stored data name kinds by them.

namespace game::player {

enum WeaponType : int { Rifle = 0, ShotGun = 1, Hand = 2, Pistol = 3, Grenade = 4 };

}  // namespace game::player
