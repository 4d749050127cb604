/*
 * Picks the HUD buttons to show from what the camera's ray meets. CheckPickup, started by name on
 * a repeating timer, asks GetObjectInView for an object, weighs its tag, for ammunition and
 * grenades against the weapon in hand, and passes three results to the HUD.
 */
#include "game/player/Grabber.h"

#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/ui/UIManager.h"
#include "game/world/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game::player {

namespace {

// The weapon in hand, through the world director; null when any link is missing.
const Weapon* WeaponInHand() {
  auto* gm = world::GameManager::Instance();
  if (!gm) return nullptr;
  auto* shooter = gm->shooter.get();
  return shooter ? shooter->CurrentGun.get() : nullptr;
}

}  // namespace

void Grabber::Describe(platform::core::TypeBuilder<Grabber>& t) {
  t.Name("Grabber");
  t.Method("CheckPickup", &Grabber::CheckPickup);
}

void Grabber::OnFirstFrame() {
  InvokeRepeating("CheckPickup", kCheckPeriod, kCheckPeriod);
}

void Grabber::CheckPickup() {
  // Every pass starts from false and sends the false values too, so a button goes out once its
  // item has left the view.
  bool money = false, weapon = false, ammunition = false;
  if (auto* seen = GetObjectInView()) {
    const Weapon* inHand = WeaponInHand();
    const std::string& tag = seen->tag();
    if (tag == "Money") {
      money = true;
    } else if (tag == "WPN") {
      weapon = true;
    } else if (tag == "Ammo") {
      ammunition = inHand && inHand->type != Hand && inHand->type != Grenade;
    } else if (tag == "Nade") {
      ammunition = inHand && inHand->type == Grenade;
    }
  }
  auto* hud = ui::UIManager::Instance();
  if (!hud) return;
  hud->ShowMoneyButton(money);
  hud->ShowWeaponBuyButton(weapon);
  hud->ShowAmmoBuyButton(ammunition);
}

platform::core::GameObject* Grabber::GetObjectInView() const {
  const platform::core::Transform& cam = transform();
  const platform::Vec3 forward = cam.forward();
  // The range counts from the start point, so the default 20 reaches 21 units from the camera.
  auto hit = platform::physics::Physics::Raycast(cam.position() + forward * kRayStart, forward,
                                                 static_cast<float>(grabDistance));
  // CheckPickup reads the tag of the collider's own object, so a tag set just on its parent does
  // not count.
  if (!hit || !hit->collider) return nullptr;
  return &hit->collider->gameObject();
}

}  // namespace game::player
