/*
 * Copies each field of a WeaponStats row onto a Weapon, overwriting what it held; a field added to
 * the row reaches the weapon only through a line added here.
 */
#include "content/weapons/WeaponStats.h"

#include "game/player/Weapon.h"

namespace content::weapons {

void ApplyStats(const WeaponStats& stats, game::player::Weapon& weapon) {
  weapon.type = stats.type;
  weapon.magSize = stats.magSize;
  weapon.ammo = stats.ammo;
  weapon.timeGap = stats.timeGap;
  weapon.gunDamage = stats.gunDamage;
  weapon.damageForce = stats.damageForce;
  weapon.range = stats.range;
  weapon.recoil = stats.recoil;
  weapon.shootFOV = stats.shootFOV;
  weapon.throwPow = stats.throwPow;
  weapon.explosionDelay = stats.explosionDelay;
}

}  // namespace content::weapons
