#pragma once
// Builders of the player's first-person arms and weapons, the way a scene
// designer would set them up: each weapon is an object under the arm rig
// carrying its model, its Animator (the clips below call the weapon's
// methods by name), a `Weapon` with its own values, and its effects. The
// player rig places the arm rig under the first-person camera, fills the
// weapon handler's slots with these and gives each weapon its HUD `icon`.
//
// Every weapon object faces the camera's forward axis (shots, blows and
// throws go along it) and stays inside the view between 0.35 and 0.8 m
// ahead, beyond the camera's near plane. The models carry no collision
// volumes, so no ray of the game meets them.
//
// The clips, per kind (seconds after the "Shoot" or "Reload" trigger):
//   guns     Shoot: kick and back (0.25 s; the shotgun 0.9 s, its pump
//            calls "DropShell" at 0.45). Reload: down and turned, "PlayReload"
//            at 0.1, "LoadMagazine" at 1.0, back up by 1.2.
//   hand     Shoot: the fist goes out, "PlayShot" at the impact 0.12, back by
//            0.35.
//   grenade  Shoot: wind up, "SpawnGrenade" at the release 0.3, the hand
//            drops away and "ShowHandGrenade" brings the next one at 0.8
//            (clip 0.9).
// Events sit before their clip's end, never on it: a state leaves at its
// clip end within a small tolerance, which could skip an event keyed there.
#include "content/weapons/WeaponStats.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core
namespace game::player {
class Weapon;
}

namespace content::weapons {

// What a rifle differs by (the city's shop sells several): its look and
// its row of values.
struct RifleLook {
  std::string name = "Rifle";
  float barrelLength = 0.45f;
  platform::Vec4 color{0.12f, 0.12f, 0.13f, 1.0f};
  WeaponStats stats = kAssaultRifleStats;
};

// The arm rig: an empty object "Arms" under `camera` at the camera's pose.
platform::core::Transform& BuildArmRig(platform::core::Transform& camera);

// The bare hand: never empty (100 bullets kept in reserve, none used), a
// short reach, a delayed blow. Its hand model marks where the blood plays.
game::player::Weapon& BuildHand(platform::core::Transform& arms);
// The always-owned starter pistol.
game::player::Weapon& BuildPistol(platform::core::Transform& arms);
game::player::Weapon& BuildRifle(platform::core::Transform& arms, const RifleLook& look);
game::player::Weapon& BuildShotgun(platform::core::Transform& arms);
// The grenade: its count comes from the stored value on its first frame;
// the grenade model in the hand is `fakeGrenade`.
game::player::Weapon& BuildGrenade(platform::core::Transform& arms);

// The player's eight weapon slots under a new arm rig on `camera`, in slot
// order, ready for the weapon handler's `Guns`:
//   0 hand, 1 starter pistol, 2 assault rifle, 3 grenade, 4 carbine,
//   5 shotgun, 6 marksman rifle, 7 battle rifle.
// Slot 0 is the one selected at start (its object active); every other
// weapon object starts hidden. The six guns a shop sells (slots 1, 2, 4, 5,
// 6, 7) start locked, the starter included (the weapon handler unlocks slot
// 1 on creation, the inventory the bought ones); the hand and the grenade,
// which no display sells, are always owned.
struct Loadout {
  platform::core::Transform* arms = nullptr;
  std::vector<platform::core::Ref<game::player::Weapon>> slots;
};
Loadout BuildLoadout(platform::core::Transform& camera);

}  // namespace content::weapons
