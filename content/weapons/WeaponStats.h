#pragma once
// Every weapon's values, one labelled row per weapon, and the one place that
// copies a row onto a `Weapon`. A field a row leaves out keeps the default
// below, which is the `Weapon` component's own.
#include "game/player/WeaponType.h"

namespace game::player {
class Weapon;
}

namespace content::weapons {

struct WeaponStats {
  game::player::WeaponType type = game::player::Rifle;
  int magSize = 6;
  int ammo = 100;               // reserve bullets at start
  float timeGap = 0.1f;         // seconds between shots while fire is held
  int gunDamage = 20;           // doubled for a head shot
  int damageForce = 100;        // the push of a hit
  int range = 100;              // metres the shot's ray reaches
  float recoil = 0.0f;          // degrees the view kicks up
  float shootFOV = 70.0f;       // the field of view a shot kicks to
  int throwPow = 10;            // grenade: throw speed
  float explosionDelay = 2.0f;  // grenade: seconds to the blast
};

void ApplyStats(const WeaponStats& stats, game::player::Weapon& weapon);

// The bare hand never runs dry: two loads of 6 leave 88 in reserve and a
// blow uses none.
inline constexpr WeaponStats kHandStats{.type = game::player::Hand,
                                        .magSize = 6,
                                        .ammo = 100,
                                        .timeGap = 0.5f,
                                        .gunDamage = 15,
                                        .damageForce = 60,
                                        .range = 2,
                                        .recoil = 0.0f,
                                        .shootFOV = 62.0f};
inline constexpr WeaponStats kPistolStats{.type = game::player::Pistol,
                                          .magSize = 12,
                                          .ammo = 72,
                                          .timeGap = 0.3f,
                                          .gunDamage = 25,
                                          .damageForce = 80,
                                          .range = 80,
                                          .recoil = 2.0f,
                                          .shootFOV = 64.0f};
inline constexpr WeaponStats kAssaultRifleStats{.type = game::player::Rifle,
                                                .magSize = 30,
                                                .ammo = 120,
                                                .timeGap = 0.1f,
                                                .gunDamage = 20,
                                                .damageForce = 120,
                                                .range = 120,
                                                .recoil = 1.0f,
                                                .shootFOV = 66.0f};
inline constexpr WeaponStats kCarbineStats{.type = game::player::Rifle,
                                           .magSize = 20,
                                           .ammo = 100,
                                           .timeGap = 0.14f,
                                           .gunDamage = 24,
                                           .damageForce = 120,
                                           .range = 120,
                                           .recoil = 1.5f,
                                           .shootFOV = 66.0f};
inline constexpr WeaponStats kMarksmanRifleStats{.type = game::player::Rifle,
                                                 .magSize = 5,
                                                 .ammo = 30,
                                                 .timeGap = 1.2f,
                                                 .gunDamage = 100,
                                                 .damageForce = 120,
                                                 .range = 250,
                                                 .recoil = 5.0f,
                                                 .shootFOV = 50.0f};
inline constexpr WeaponStats kBattleRifleStats{.type = game::player::Rifle,
                                               .magSize = 25,
                                               .ammo = 125,
                                               .timeGap = 0.12f,
                                               .gunDamage = 32,
                                               .damageForce = 120,
                                               .range = 150,
                                               .recoil = 2.2f,
                                               .shootFOV = 66.0f};
inline constexpr WeaponStats kShotgunStats{.type = game::player::ShotGun,
                                           .magSize = 6,
                                           .ammo = 30,
                                           .timeGap = 0.9f,
                                           .gunDamage = 60,
                                           .damageForce = 300,
                                           .range = 35,
                                           .recoil = 6.0f,
                                           .shootFOV = 72.0f};
// The grenade's count is the stored one, taken on its first frame; one is
// in the hand at a time.
inline constexpr WeaponStats kGrenadeStats{.type = game::player::Grenade,
                                           .magSize = 1,
                                           .ammo = 0,
                                           .timeGap = 1.0f,
                                           .range = 5,
                                           .recoil = 0.0f,
                                           .shootFOV = 60.0f,
                                           .throwPow = 12,
                                           .explosionDelay = 2.5f};

}  // namespace content::weapons
