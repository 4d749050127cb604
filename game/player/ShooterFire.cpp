// One shot of the selected weapon: the ray from the camera, the hit by the
// tag of what it meets, the effects, the view kick and the alarm.
#include "game/player/Look.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/population/ManAI.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleWheel.h"

namespace game::player {

using platform::Vec3;
using platform::core::GameObject;
using platform::physics::ForceMode;
using platform::physics::Physics;
using platform::physics::RaycastHit;
using platform::physics::Rigidbody;

namespace {

void Blood(const Vec3& at) {
  if (auto* fx = world::FxManager::Instance()) fx->PlayBloodPs(at);
}

}  // namespace

// Gun calls this once the fire gap has passed and a round is loaded. The ray is resolved before
// ShootGunFx because a hand blow must have its target recorded before the "Shoot" trigger starts
// the clip whose PlayShot call lands it.
void Shooter::Shoot() {
  Weapon* gun = CurrentGun.get();
  if (!gun) return;
  const platform::core::Transform& eye = transform();
  const Vec3 from = eye.position();
  const Vec3 forward = eye.forward();
  if (auto hit = Physics::Raycast(from, forward, static_cast<float>(gun->range), layers)) {
    ApplyHit(*hit, forward);
    if (auto* fx = world::FxManager::Instance()) fx->PlayHit(hit->point, false);
  }
  StartRoutine(SetFOV());
  gun->ShootGunFx();
  // ShootGunFx takes the round from the magazine and leaves ammo alone, so this is the reserve
  // without the loaded grenades.
  if (gun->type == Grenade) totalGrenades = gun->ammo;
  if (Look* l = look.get()) l->SetRecoil(gun->recoil);
  // Gun zeroes the recoil at the start of every frame, so the kick set above holds only until
  // then. The scheduled call later sets the opposite value, which the next Gun clears in the same
  // way.
  Invoke("SetEndRecoil", kRecoilTime);
  if (gun->type != Hand)
    if (auto* gm = world::GameManager::Instance()) gm->ScarePeople(from, gun->type == Grenade);
}

// Dereferences CurrentGun without a check, so a weapon must be selected, as Shoot ensures. A
// collider with none of these tags is left unaffected.
void Shooter::ApplyHit(const RaycastHit& hit, const Vec3& forward) {
  Weapon& gun = *CurrentGun;
  if (!hit.collider) return;
  GameObject& target = hit.collider->gameObject();
  const float push = static_cast<float>(gun.damageForce);
  if (target.CompareTag("PPL")) {
    auto* man = target.GetComponent<population::ManAI>();
    if (!man) man = target.GetComponentInParent<population::ManAI>();
    if (!man) {
      platform::core::Log::Line("Shooter: a person's collider without a ManAI; hit skipped");
      return;
    }
    // The hand only records its target here; PlayShot deals the damage when the clip reaches the
    // impact.
    if (gun.type == Hand) {
      gun.BulletHitTheMan(true, man);
      return;
    }
    // The bottom of the body struck is where the person stands.
    const float feet = hit.collider->bounds().min().y;
    // The line lies 2.3 - 0.75 = 1.55 above the feet. With feet at 10.0, a hit at 11.6 is 1.6 up
    // and doubles a gunDamage of 20 to 40; a hit at 11.5 does not.
    const bool headShot = hit.point.y - feet > kHeadHeight - kStreetLevel;
    const int damage = headShot ? 2 * gun.gunDamage : gun.gunDamage;
    man->TakeDamage(damage, forward * push, headShot);
    Blood(hit.point);
  } else if (target.CompareTag("NPC")) {
    Rigidbody* body = hit.rigidbody ? hit.rigidbody : target.GetComponent<Rigidbody>();
    if (!body) return;
    if (gun.type == Hand) {
      gun.BulletHitTheMan(true, body);
      return;
    }
    body->AddForce(forward * push, ForceMode::Impulse);
    Blood(hit.point);
  } else if (target.CompareTag("Wheel")) {
    auto* wheel = target.GetComponent<platform::vehicle::VehicleWheel>();
    if (!wheel) wheel = target.GetComponentInParent<platform::vehicle::VehicleWheel>();
    if (wheel) wheel->Deflate();
  } else if (target.CompareTag("Phzx")) {
    Rigidbody* body = hit.collider->attachedRigidbody();
    if (!body) body = &target.AddComponent<Rigidbody>();
    // Setting the velocity replaces the prop's earlier motion and ignores its mass: a damageForce
    // of 100 gives a speed of 20.
    body->SetVelocity(forward * (push / kPropPushDivisor));
  }
}

}  // namespace game::player
