#pragma once
// The player's weapon handler on the first-person camera. It owns the weapon
// slots (`Guns`, by slot number), keeps exactly one selected (only that
// weapon's object and HUD icon are active), unlocks slots and adds reserve
// bullets, and turns a held fire button into shots: the shot's ray from the
// camera, the hit by the tag of what it meets, the view kick (recoil through
// the Look, the field-of-view kick) and the alarm of nearby people.
//
// Fire: the on-screen button `Firetouch` while it is held, or on desktop the
// left mouse button while held, when its press did not start on a HUD
// widget (asked of the UI system at the press), or the pad's right trigger
// (and Y with the grenade in hand) while the interface does not have the pad.
//
// Hooks: OnCreate (instance, the camera and Look on this object, slot 1
// owned), OnFirstFrame (slot 1 owned again for slots handed over later; the
// grenade count starts at the stored one),
// OnFrame (the grenade count, Gun, then LerpFOV), OnAfterFrame (the grenade
// count again). By-name methods: "ResetTimer", "SetEndRecoil" (scheduled),
// "SwitchNext", "SwitchPrevious" (buttons). Expects a Camera on its object;
// the Look, the fire button, the HUD and the managers are each optional.
// Sources: Shooter.cpp (the frame: fire timer, field-of-view kick, recoil's
// end, fire input), ShooterFire.cpp (one shot and its hit rules),
// ShooterSlots.cpp (owning, filling and selecting slots).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/physics/LayerMask.h"

#include <cstdint>
#include <map>
#include <vector>

namespace platform::physics {
struct RaycastHit;
}
namespace platform::render {
class Camera;
}
namespace game::vehicles {
class TouchControls;
}

namespace game::player {

class Look;
class Weapon;

class Shooter : public platform::core::Component {
 public:
  // The timer value that means "ready to fire at once".
  static constexpr float kReady = 20.0f;
  static constexpr float kRestFOV = 60.0f;
  static constexpr float kFovFollow = 15.0f;   // per second
  static constexpr float kFovKickTime = 0.05f;  // seconds of game time
  static constexpr float kRecoilTime = 0.1f;
  // Hits above this height are head shots (double damage), for a person
  // standing on a street at kStreetLevel; the city's streets climb and fall,
  // so the line is kept at the same height above the feet of whoever is hit.
  static constexpr float kHeadHeight = 2.3f;
  static constexpr float kStreetLevel = 0.75f;
  // A prop ("Phzx") flies at the push divided by this.
  static constexpr float kPropPushDivisor = 5.0f;
  // The always-owned starter slot.
  static constexpr int kStarterSlot = 1;

  static void Describe(platform::core::TypeBuilder<Shooter>& t);
  static Shooter* instance() { return instance_.get(); }

  platform::core::Ref<platform::render::Camera> cam;
  float tarFOV = kRestFOV;
  float timer = kReady;
  platform::core::Ref<Look> look;
  // The on-screen fire button; held while it is pressed.
  platform::core::Ref<vehicles::TouchControls> Firetouch;
  // The weapon slots by slot number, the selected weapon and its slot.
  std::vector<platform::core::Ref<Weapon>> Guns;
  platform::core::Ref<Weapon> CurrentGun;
  int currGunId = 0;
  // The grenade weapon's reserve: the stored count until that weapon has
  // taken it, then kept equal to its reserve every frame.
  int totalGrenades = 0;
  // What the shot's ray can hit.
  uint32_t layers = platform::physics::LayerMask::kDefaultRaycastLayers;
  // Slot -> inventory index for the guns the shop and the phone sell.
  std::map<int, int> inventoryWeaponID{{1, 0}, {2, 5}, {4, 2}, {5, 4}, {6, 3}, {7, 1}};
  // The left mouse button fires too (desktop).
  bool mouseFire = true;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnAfterFrame() override { SyncGrenadeCount(); }

  // True when the slot is owned (not locked); false for a slot out of range.
  bool HasGun(int weaponID) const;
  // Adds reserve bullets to a slot; the counter follows when it is selected.
  void GainAmmo(int weaponID, int amount);
  // Makes a slot owned and marks its inventory entry bought.
  void UnlockWeaon(int weaponID);
  // Selects a slot directly; a locked or missing slot changes nothing.
  void SetWeapon(int weaponID);
  // Selects the next or previous owned slot (wrapping round).
  void SwitchWeapon(bool next);
  void SwitchNext() { SwitchWeapon(true); }
  void SwitchPrevious() { SwitchWeapon(false); }

  // ---- the steps of a frame ----
  void Gun();
  void Shoot();
  void LerpFOV();
  void ResetTimer() { timer = kReady; }
  void SetEndRecoil();
  platform::core::Routine SetFOV();

  // Whether the fire button (or the desktop mouse, or the pad) is held this frame.
  bool FireHeld() const;
  bool PadFireHeld() const;
  // The slot number of the grenade weapon, or -1.
  int GrenadeSlot() const;
  // totalGrenades = the grenade weapon's reserve, once it has taken its
  // stored count.
  void SyncGrenadeCount();
  // The first slot holding a grenade weapon, or none.
  Weapon* GrenadeWeapon() const;

 private:
  static platform::core::Ref<Shooter> instance_;
  Weapon* Slot(int weaponID) const;
  // Shows or hides a slot's weapon object and icon.
  void ShowSlot(int weaponID, bool show);
  // Steps 3 and 4 of a selection: ready to shoot, the counter, the grenade.
  void Selected();
  // The hit rules by the tag of the collider the ray met.
  void ApplyHit(const platform::physics::RaycastHit& hit, const platform::Vec3& forward);
  void TrackMouse();

  bool mouseHeld_ = false;
};

}  // namespace game::player
